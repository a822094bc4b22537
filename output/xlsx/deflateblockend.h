#pragma once
// Where the one block of a deflate stream ends, to the bit.
//
// A compressor that writes whole streams (each ending with a final block
// padded to a byte) can still feed one long stream if each of its streams
// is a single block: clear that block's final flag and follow it with an
// empty stored block, which restarts on a byte boundary. The empty block's
// header goes right after the block's end-of-block code, so that end must
// be known exactly; the padding after it is zero bits and gives no clue.
// This reads the block's code tables from its header, works out the
// end-of-block code and finds the one place in the last byte where that
// code can end with only zero bits after it.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace rbi::output::xlsx {

// The bit position (counted from bit 0 of stream[0], low bits first) just
// after the end-of-block code of the stream's only block, when the stream is
// a single final block with dynamic codes whose end falls in its last byte at
// exactly one place; nothing otherwise (several blocks, a stored or fixed
// block, a malformed header, or an end that could be at two places).
std::optional<std::uint64_t> singleDynamicBlockEnd(const unsigned char *stream, std::size_t size);

} // namespace rbi::output::xlsx
