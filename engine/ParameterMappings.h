#pragma once

// How raw parameter values map onto engine settings: cut-filter corners and switches, the
// character mode and the limiter release. Shared by preparation and the renderer so both read
// the parameters the same way.

/** Indexes of the character modes of "cleanMode" and of the limiter modes of "clipMode". */
namespace ModeIndex
{
inline constexpr int quor = 0;
inline constexpr int quorter = 1;
inline constexpr int clean = 2;

inline constexpr int clipOff = 0;
inline constexpr int clipAggro = 2;
} // namespace ModeIndex

/** One-hot weights of the three character modes; all 0 for an index outside 0..2. */
struct ModeWeights
{
    float quor = 0.0f, quorter = 0.0f, clean = 0.0f;
};

/** A choice parameter's raw value truncated to an index (-1 for a value that is not a number). */
int choiceIndex (float rawValue) noexcept;

ModeWeights modeWeightsFor (int mode) noexcept;

/** Input high-pass Q of a mode: 1.2 QUOR, 1.81 QUORTER, 0.707 otherwise. */
float inputHighPassQ (int mode) noexcept;

/** Limiter release pole: 10 ms in "AGGRO" (2), 150 ms otherwise. */
float clipReleaseCoefficient (int clipMode, double sampleRate) noexcept;

/** Corner of a high-pass: OFF (below 10 Hz after rounding) gives 10 Hz, else at most 20000 Hz. */
float lowCutCornerFrequency (float value) noexcept;

/** Corner of a low-pass: OFF (above 20000 Hz after rounding) gives 20000 Hz, else 10..20000 Hz. */
float highCutCornerFrequency (float value) noexcept;

/** Whether a high-pass value is on (at least 10 Hz after rounding). */
bool isLowCutActive (float value) noexcept;

/** Whether a low-pass value is on (at most 20000 Hz after rounding). */
bool isHighCutActive (float value) noexcept;

/** A high-pass value in stored form: whole hertz, OFF as 0. */
float snapLowCutValue (float value) noexcept;

/** A low-pass value in stored form: whole hertz from 10, OFF as 20001. */
float snapHighCutFrequency (float value) noexcept;
