#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** A slot's baseline: for each of the 19 tracked parameters, in dirty-mask bit order, its
    quantised normalised value when the baseline was captured. */
using SlotBaselineValues = std::array<float, 19>;

/** The host-state text form of a baseline: 19 values with 9 decimals, joined by "," without spaces. */
juce::String formatBaseline (const SlotBaselineValues& values);

/** Reads the text form; a piece that is not a number reads as 0 and pieces after the 19th are
    ignored. False, leaving out untouched, when the text has fewer than 19 pieces. */
bool parseBaseline (const juce::String& text, SlotBaselineValues& out);
