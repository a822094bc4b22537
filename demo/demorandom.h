#pragma once
// The generator's random numbers: a small SplitMix64 sequence whose values,
// unlike those of the standard distributions, are the same on every
// platform and library, so one seed always gives one database.

#include <cstdint>
#include <vector>

namespace rbi::demo {

class DemoRandom {
public:
    explicit DemoRandom(std::uint64_t seed)
        : m_state(seed)
    { }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A whole number in [low, high].
    int between(int low, int high) { return low + int(next() % std::uint64_t(high - low + 1)); }

    // A real number in [low, high).
    double real(double low, double high) { return low + (high - low) * (double(next() >> 11) / double(1ULL << 53)); }

    bool chance(double probability) { return real(0, 1) < probability; }

    // A valid index of items (which must not be empty).
    template<typename T> int index(const std::vector<T> &items) { return between(0, int(items.size()) - 1); }

    template<typename T> const T &pick(const std::vector<T> &items) { return items[std::size_t(index(items))]; }

private:
    std::uint64_t m_state;
};

} // namespace rbi::demo
