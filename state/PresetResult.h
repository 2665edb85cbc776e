#pragma once

#include <juce_core/juce_core.h>

/** The outcome of saving a preset: a code from 0 (saved) to 7 and the fixed message that goes
    with it. The editor turns a failure code into a dialog of its own, so the message is meant
    for logs and tests rather than for the user.
*/
struct PresetResult
{
    enum Code
    {
        saved = 0,
        invalidName = 1,
        folderError = 2,
        noWriteAccess = 3,
        temporaryFileError = 4,
        writeError = 5,
        commitError = 6,
        stateNotSerialisable = 7
    };

    int code = saved;
    juce::String message;

    bool wasSaved() const noexcept { return code == saved; }
};

/** Returns the fixed message of a result code (empty for saved and for unknown codes). */
inline juce::String getPresetResultMessage (int code)
{
    switch (code)
    {
        case PresetResult::invalidName:
            return "Preset name sanitisation failed.";
        case PresetResult::folderError:
            return "Failed to create preset parent directory.";
        case PresetResult::noWriteAccess:
            return "Write access denied for preset target.";
        case PresetResult::temporaryFileError:
            return "Failed to open temporary preset file.";
        case PresetResult::writeError:
            return "Failed while writing temporary preset file.";
        case PresetResult::commitError:
            return "Failed to replace preset target with temporary file.";
        case PresetResult::stateNotSerialisable:
            return "Could not serialise preset state.";
        default:
            return {};
    }
}

inline void setPresetResult (PresetResult& result, int code, const juce::String& message)
{
    result.code = code;
    result.message = message;
}

/** A result holding the code and its fixed message. */
inline PresetResult makePresetResult (int code)
{
    PresetResult result;
    setPresetResult (result, code, getPresetResultMessage (code));
    return result;
}
