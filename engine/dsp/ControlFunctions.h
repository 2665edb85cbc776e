#pragma once

#include <cmath>
#include <vector>

/** A stage's amount (or a tone setting's size) at or below this counts as silent: the stage is
    out of the signal and its hold runs down. Above it the stage is in. The block set-up and the
    stages' own per-sample checks read this one value. */
inline constexpr float activeAmount = 1.0e-5f;

/** Maps a saturation amount (0..1) to a drive: gentle over the first half (0.5 m, reaching 0.25
    at m = 0.5), three times steeper over the second (reaching 1 at m = 1). */
inline float driveCurve (float amount) noexcept
{
    return amount < 0.5f ? 0.5f * amount : 1.5f * (amount - 0.5f) + 0.25f;
}

/** TAPE's drive for its amount (0..1): 1.6 times the drive curve, at most 1. */
inline float tapeDriveFor (float amount) noexcept
{
    const auto drive = 1.6f * driveCurve (amount);
    return drive < 0.0f ? 0.0f : (1.0f < drive ? 1.0f : drive);
}

/** Pole a of a one-pole follower y = y + (1 - a)(x - y) with a time constant in milliseconds:
    exp(-1 / (ms / 1000 x sampleRate)). */
float timeConstantCoefficient (double milliseconds, double sampleRate) noexcept;

/** Increment k = 1 - timeConstantCoefficient of a follower written y = y + k (x - y). */
float timeConstantIncrement (double milliseconds, double sampleRate) noexcept;

/** Rounds a value to the nearest multiple of step (halves away from zero). */
double roundToStep (double value, double step) noexcept;

/** Grows a buffer to at least n elements; never shrinks it. May allocate. */
void ensureScratchSize (std::vector<float>& buffer, int n);

/** Keeps a stage running for holdLength samples after its amount has fallen to zero.

    Called once per block before the block: the counter is re-armed to holdLength while either
    amount is above activeAmount, and otherwise counts down by the block length to 0. Returns
    whether the stage runs in this block.
*/
inline bool stepActivityHold (int& counter, float targetAmount, float smoothedAmount, int blockLength,
                              int holdLength) noexcept
{
    if (targetAmount > activeAmount || smoothedAmount > activeAmount)
        counter = holdLength;
    else if (counter >= 1)
        counter = counter - blockLength > 0 ? counter - blockLength : 0;

    return counter > 0;
}

/** True when a and b differ by more than tolerance; two NaNs count as equal, one NaN as
    different, so a value that was never set (NaN) always differs from a real one. */
inline bool differsBeyond (float a, float b, float tolerance) noexcept
{
    const auto aIsNaN = std::isnan (a);
    const auto bIsNaN = std::isnan (b);

    if (aIsNaN || bIsNaN)
        return aIsNaN != bIsNaN;

    return std::abs (a - b) > tolerance;
}
