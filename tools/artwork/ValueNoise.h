#pragma once

#include <cstdint>

/** Smooth two-dimensional value noise, the raw material of the worn and grainy surfaces.

    Every value is a pure function of the seed and the coordinates, so a picture made from it is the
    same on every run and does not depend on the order in which pixels are visited.
*/
class ValueNoise
{
public:
    explicit ValueNoise (std::uint32_t seedToUse) noexcept : seed (seedToUse) {}

    /** A value in [0, 1] for the lattice point (x, y), uncorrelated with its neighbours. */
    float lattice (int x, int y) const noexcept;

    /** Noise in [0, 1] varying smoothly over about one unit of x and y. */
    float smooth (float x, float y) const noexcept;

    /** Several octaves of smooth noise, each at twice the frequency and half the weight, in [0, 1]. */
    float fractal (float x, float y, int octaves) const noexcept;

private:
    std::uint32_t seed;
};
