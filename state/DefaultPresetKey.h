#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace PresetKeys
{
inline constexpr const char* factoryDefault = "Factory/Default";
inline constexpr const char* rootDefault = "Default";
} // namespace PresetKeys

/** Picks the preset key a slot falls back to: "Factory/Default" when that preset exists, else
    "Default" when that one exists, else the first listed key, else "Factory/Default".

    The lookups are passed in so that the choice does not depend on how presets are stored.
*/
juce::String chooseDefaultPresetKey (const std::function<bool (const juce::String&)>& presetExists,
                                     const std::function<juce::StringArray()>& listPresetKeys);
