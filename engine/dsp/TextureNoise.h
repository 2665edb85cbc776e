#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int textureNoiseRows = 4;
inline constexpr int textureNoiseLength = 2048;

/** Four smooth periodic noise rows for the texture stage. Each row has mean 0, a largest value
    of exactly 1, runs continuously from its last entry back to its first and keeps most of its
    energy in its lowest dozen harmonics, so reading it slowly gives a gentle random drift. */
extern const std::array<std::array<float, textureNoiseLength>, textureNoiseRows> textureNoiseTable;

/** Advances a 32-bit phase by step (wrapping) and reads the noise row of the channel there.

    The top 11 bits of the phase select the entry and the remaining 21 bits interpolate towards
    the next one, which after the last entry is the row's first.
*/
inline float readTextureNoise (std::uint32_t& phase, std::uint32_t step, int channel) noexcept
{
    phase += step;

    const auto& row = textureNoiseTable[(std::size_t) (channel & (textureNoiseRows - 1))];
    const auto index = phase >> 21;
    const auto fraction = (float) (phase & 0x1FFFFFu) * (1.0f / 2097152.0f);
    const auto current = row[index];
    const auto next = row[(index + 1) & (std::uint32_t) (textureNoiseLength - 1)];

    return current + fraction * (next - current);
}
