#pragma once

#include <cstdint>

/** A small seeded random sequence (SplitMix64) for scattering dust and scratches.

    The artwork must come out bit-identical on every run and every machine, so the generator uses
    this fixed algorithm rather than a library generator whose sequence could change between versions.
*/
class ArtworkRandom
{
public:
    explicit ArtworkRandom (std::uint64_t seed) noexcept : state (seed) {}

    std::uint64_t nextBits() noexcept
    {
        state += 0x9e3779b97f4a7c15ull;
        auto z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    /** Uniform in [0, 1). */
    float nextFloat() noexcept { return (float) (nextBits() >> 40) / (float) (1ull << 24); }

    /** Uniform in [low, high). */
    float between (float low, float high) noexcept { return low + (high - low) * nextFloat(); }

private:
    std::uint64_t state;
};
