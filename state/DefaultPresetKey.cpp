/*
 * Tries the two fixed default keys in order through the passed-in existence check, then falls back
 * to the first listed key, and to the factory default when the list is empty.
 */
#include "state/DefaultPresetKey.h"

juce::String chooseDefaultPresetKey (const std::function<bool (const juce::String&)>& presetExists,
                                     const std::function<juce::StringArray()>& listPresetKeys)
{
    for (const auto* candidate : { PresetKeys::factoryDefault, PresetKeys::rootDefault })
        if (presetExists (candidate))
            return candidate;

    const auto keys = listPresetKeys();
    return keys.isEmpty() ? juce::String (PresetKeys::factoryDefault) : keys[0];
}
