// The draw's random generator: xoshiro256** seeded from the operating
// system's entropy, with the clock mixed in at every re-seed.

#include "platform/platform.h"
#include "platform/runtime/entropy.h"

#include <array>
#include <chrono>

namespace platform {
namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

class SystemRandom final : public Random {
public:
    SystemRandom() {
        std::uint64_t seed = systemEntropy();
        for (auto& word : s_) word = splitmix64(seed);
    }

    // The clock is XORed into the state rather than replacing it, and the
    // state moves on at every value, so the same clock reading twice in a row
    // never brings the generator back to where it was.
    void reseedFromClock() override {
        auto clock = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        s_[0] ^= splitmix64(clock);
        s_[1] ^= splitmix64(clock);
        if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[3] = 1;  // the one state xoshiro cannot leave
        nextBits();
    }

    float next() override {
        // The top 24 bits, exactly the precision of a float: every value
        // k / 2^24 for k in 0 .. 2^24 - 1 is equally likely.
        return static_cast<float>(nextBits() >> 40) * 0x1.0p-24f;
    }

private:
    std::uint64_t nextBits() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    std::array<std::uint64_t, 4> s_{};
};

}  // namespace

std::unique_ptr<Random> makeSystemRandom() { return std::make_unique<SystemRandom>(); }

}  // namespace platform
