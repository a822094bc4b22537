#pragma once
// Compresses the 64 KiB pieces of a worksheet's rows on a second thread.
//
// Each piece is compressed on its own (see deflater.cpp), so the piece just
// filled can be compressed while the caller fills the next: the caller hands
// a full piece over and gets back an empty buffer to fill, and the bytes of
// each piece come back, in order, on the caller's thread (the sink, a
// temporary file, is only ever written from there). At most one piece is in
// flight, so the memory stays two pieces and their output however long the
// sheet. The thread starts with the first full piece: a short sheet never
// starts it. The compressed bytes are the same as compressing every piece on
// the caller's thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace rbi::output::xlsx {

// The compressed form of one piece: one deflate block without the final
// flag, ending on a byte boundary (an empty stored block after it).
class PieceEncoder {
public:
    explicit PieceEncoder(int level);
    ~PieceEncoder();
    PieceEncoder(const PieceEncoder &) = delete;
    PieceEncoder &operator=(const PieceEncoder &) = delete;

    // Replaces out with the compressed bytes of [data, data + size); raises
    // rbi::Error.
    void encode(const char *data, std::size_t size, std::vector<unsigned char> &out);

    static constexpr std::size_t kPieceSize = 65535;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

class PieceCompressor {
public:
    using Sink = std::function<void(const unsigned char *data, std::size_t size)>;

    // onWorker false compresses on the caller's thread (a machine with one
    // core, or REPORTERIA_XLSX_THREADS=1).
    PieceCompressor(int level, Sink sink, bool onWorker);
    ~PieceCompressor();
    PieceCompressor(const PieceCompressor &) = delete;
    PieceCompressor &operator=(const PieceCompressor &) = delete;

    // Takes the full piece in piece and leaves an empty buffer there to fill
    // next; the bytes of the piece handed over before it reach the sink
    // first. Raises what compressing an earlier piece raised.
    void submit(std::vector<char> &piece);
    // Waits for the piece in flight and hands its bytes to the sink.
    void drain();

    // Whether a second thread is worth starting here.
    static bool workerWanted();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi::output::xlsx
