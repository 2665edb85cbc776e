#pragma once

#include <array>
#include <cstddef>

/** Number of entries in decibelTable: -60 dB to +60 dB in steps of 0.01 dB. */
inline constexpr int decibelTableSize = 12001;

/** Linear gain of (0.01 i - 60) dB at entry i, rounded to six decimals: entry 0 is 0.001,
    entry 6000 is exactly 1 and entry 12000 is 1000. */
extern const std::array<float, decibelTableSize> decibelTable;

/** Converts decibels to a linear gain by interpolating decibelTable, so per-sample gain changes
    cost no pow call. The range is limited to -60..+60 dB (0.001..1000).

    A NaN gives 0.001: the first comparison fails for it, so it never reaches the table index.
*/
inline float decibelsToGain (float decibels) noexcept
{
    if (!(decibels > -60.0f))
        return decibelTable.front();

    if (decibels >= 60.0f)
        return decibelTable.back();

    const auto position = (decibels + 60.0f) / 0.01f;

    // Just below +60 dB the float division can round up to the last entry itself; stepping
    // back one entry keeps the interpolation inside the table with the same result.
    auto index = (int) position;
    index = index < decibelTableSize - 1 ? index : decibelTableSize - 2;

    const auto fraction = position - (float) index;
    const auto lower = decibelTable[(std::size_t) index];
    return lower + fraction * (decibelTable[(std::size_t) index + 1] - lower);
}
