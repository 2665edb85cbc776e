#pragma once

#include "state/PresetResult.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The preset library on disk.

    Presets live under the user's application-data folder in Halvren/<product>/Presets, with the
    factory presets in "Factory" and the user's own in "User". A preset is addressed by its key:
    its path below the preset root without the ".hal" extension, with "/" separators
    ("Factory/Default", "User/My Preset"; a file directly in the root has its bare name).

    Making a store creates the folders, installs the embedded factory presets (once per process),
    writes a "Default" preset from the live state when none exists and moves preset files of the
    older flat layout into "User". The store saves the live parameter state as preset files
    through a temporary file, so a failed save never damages an existing preset, and loads preset
    files into the live state.
*/
class PresetStore
{
public:
    PresetStore (juce::AudioProcessorValueTreeState& parameterState, const juce::String& productFolderName);

    //==============================================================================
    /** Every preset below the root as a key, sorted ignoring case. */
    juce::StringArray listPresetKeys() const;

    /** The file a key names, which need not exist; an empty File for a key that is empty, that
        climbs out of the root ("..") or names a drive (":"), or that lands outside the root.
        A bare name prefers the user folder over the root.
    */
    juce::File resolvePresetFile (const juce::String& key) const;

    /** The user-folder file for a preset name, or an empty File when the name is rejected. */
    juce::File getUserPresetFile (const juce::String& name) const;

    /** Saves the live state as a user preset, replacing a preset of the same name. */
    PresetResult savePresetAs (const juce::String& name);

    /** Saves the live state into the given file through a temporary file beside it. On any
        failure the target is left as it was and no temporary file remains.
    */
    PresetResult saveStateToFile (const juce::File& target);

    /** Replaces the live state by the preset file's tree, as read. A missing or unparsable file,
        or one that does not hold this plug-in's parameter tree, leaves the live state unchanged.
    */
    void loadPresetFile (const juce::File& file);

    //==============================================================================
    /** Turns a user's preset name into a file base name that is safe on every platform, or
        returns an empty string when nothing usable is left.
    */
    static juce::String sanitisePresetName (const juce::String& name);

    /** Makes sure the target's folder exists and that the target may be written:
        saved, folderError or noWriteAccess.
    */
    static PresetResult checkPresetTarget (const juce::File& target);

    /** The identifier of the embedded resource made from a preset file ("666.hal" is "_666_hal"). */
    static juce::String resourceNameForPresetFile (const juce::String& fileName);

    //==============================================================================
    /** Copies the embedded factory presets into the factory folder; only the first store of the
        process does anything. "Default.hal" is always rewritten, the others only when missing.
    */
    void installFactoryPresets();

    /** Copies one embedded factory preset into the factory folder. Failures are silent. */
    void installFactoryPreset (const juce::String& fileName, bool overwrite);

    /** Moves a "Default.hal" of the flat layout into the user folder once the factory folder
        has its own.
    */
    void migrateLegacyDefaultPreset();

    /** Moves the preset files that lie directly in the root into the user folder. */
    void migrateLegacyRootPresets();

    /** Lets the next store install the factory presets again, as the first store of a new
        process would. For tests only.
    */
    static void resetFactoryInstallForTesting();

    //==============================================================================
    static constexpr const char* presetExtension = ".hal";
    static constexpr const char* presetWildcard = "*.hal";

    /** The factory preset files in install order; the first is rewritten at every install. */
    static const juce::StringArray& getFactoryPresetFileNames();

    /** The folders, fixed when the store is made. All three are empty Files when the system
        reports no application-data folder.
    */
    const juce::File presetRoot;
    const juce::File factoryFolder;
    const juce::File userFolder;

private:
    juce::AudioProcessorValueTreeState& owner;

    static int writeThroughTemporaryFile (const juce::File& target, const void* data, size_t numBytes,
                                          int temporaryFileOptions);
    static void moveIntoFolder (const juce::File& source, const juce::File& destination);
    static juce::File findFreeName (const juce::File& folder, const juce::String& firstName,
                                    const juce::String& baseName);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetStore)
};
