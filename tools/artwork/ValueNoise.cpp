#include "ValueNoise.h"

#include <cmath>

float ValueNoise::lattice (int x, int y) const noexcept
{
    // An integer hash (lowbias32) of the seeded coordinates: cheap, and good enough that the grain
    // shows no rows, columns or repeating tiles.
    auto h = seed ^ ((std::uint32_t) x * 0x27d4eb2du) ^ ((std::uint32_t) y * 0x165667b1u);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return (float) (h >> 8) / (float) 0xffffff;
}

float ValueNoise::smooth (float x, float y) const noexcept
{
    const auto x0 = std::floor (x);
    const auto y0 = std::floor (y);
    const auto ix = (int) x0;
    const auto iy = (int) y0;

    // Quintic fade, so the surface has no visible creases along the lattice lines.
    auto fade = [] (float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); };
    const auto fx = fade (x - x0);
    const auto fy = fade (y - y0);

    const auto top = lattice (ix, iy) + (lattice (ix + 1, iy) - lattice (ix, iy)) * fx;
    const auto bottom = lattice (ix, iy + 1) + (lattice (ix + 1, iy + 1) - lattice (ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

float ValueNoise::fractal (float x, float y, int octaves) const noexcept
{
    auto sum = 0.0f;
    auto weight = 0.5f;
    auto totalWeight = 0.0f;

    for (int octave = 0; octave < octaves; ++octave)
    {
        // Each octave is shifted so the lattice points of different octaves never line up.
        sum += weight * smooth (x + 17.31f * (float) octave, y - 9.77f * (float) octave);
        totalWeight += weight;
        x *= 2.0f;
        y *= 2.0f;
        weight *= 0.5f;
    }

    return sum / totalWeight;
}
