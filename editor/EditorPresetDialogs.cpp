/*
 * Handles the save and delete actions of the preset menu through asynchronous dialogs whose
 * callbacks hold a SafePointer to the editor and act only while the editor still exists. Deleting
 * refuses an empty or factory key, asks for confirmation, then deletes the active slot's file only
 * when it lies under the user folder or the preset root and outside the factory folder; it then
 * rescans and loads the factory default. Saving proposes a name, sanitises the entered text, asks
 * before overwriting an existing user file, then saves, rescans and loads the new key. A failed
 * save maps its result code to a title and a message.
 */
#include "editor/HalQuorvelAudioProcessorEditor.h"

#include "editor/PresetKeyHelpers.h"
#include "state/DefaultPresetKey.h"

// Saving and deleting presets from the preset menu. Every refusal and every failure is a dialog
// with one "OK" button and a text of the editor's own; the store's result messages are for logs.

namespace
{
const char* const deleteTitle = "Delete Preset";
const char* const invalidNameTitle = "Invalid Name";
const char* const invalidNameMessage =
    "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces.";

juce::String quoted (const juce::String& text) { return "\"" + text + "\""; }

// Both members point at string literals, so a FailureText can be returned by value with nothing to
// free.
struct FailureText
{
    const char* title;
    const char* message;
};

// A code not listed here still gets the "Save Failed" title, with an empty message.
FailureText getSaveFailureText (int code)
{
    switch (code)
    {
        case PresetResult::invalidName:
            return {invalidNameTitle, invalidNameMessage};
        case PresetResult::folderError:
            return {"Preset Folder Error", "The preset folder could not be created."};
        case PresetResult::noWriteAccess:
            return {"No Write Access", "This preset location is not writable. Check folder permissions."};
        case PresetResult::temporaryFileError:
            return {"Temporary File Error", "A temporary preset file could not be created."};
        case PresetResult::writeError:
            return {"Write Error", "The preset data could not be written to disk."};
        case PresetResult::commitError:
            return {"Commit Error", "The preset file could not replace the target file."};
        case PresetResult::stateNotSerialisable:
            return {"Save Failed", "The preset could not be saved."};
        default:
            return {"Save Failed", ""};
    }
}

bool existsAsFile (const juce::File& file) { return file != juce::File() && file.existsAsFile(); }
} // namespace

//==============================================================================
void HalQuorvelAudioProcessorEditor::deleteCurrentPreset()
{
    if (!presetListScanned)
        scanPresetList();

    const auto key = audioProcessor.getSlotPresetKey (getActiveSlot());

    if (key.isEmpty())
    {
        showConfirmDialog (deleteTitle, "No preset selected. Select a preset to delete.", "OK", {}, {});
        return;
    }

    // Factory presets are refused before any question is asked.
    if (isFactoryPresetKey (key))
    {
        showConfirmDialog (deleteTitle, "Factory presets cannot be deleted.", "OK", {}, {});
        return;
    }

    // The dialog answers later; the SafePointer makes the callback do nothing if the editor has
    // been deleted by then.
    const juce::Component::SafePointer<HalQuorvelAudioProcessorEditor> safeEditor (this);

    showConfirmDialog (deleteTitle, "Are you sure you want to permanently delete\n" + quoted (key) + "?", "Delete",
                       "Cancel",
                       [safeEditor] (int result)
                       {
                           if (auto* editor = safeEditor.getComponent())
                               editor->onDeletePresetConfirmed (result);
                       });
}

void HalQuorvelAudioProcessorEditor::onDeletePresetConfirmed (int result)
{
    // Cancel, or any answer other than confirm, deletes nothing and only repaints.
    if (result != HalDialog::confirmResult)
    {
        repaint();
        return;
    }

    // The slot may have changed while the question was open: what goes is the preset shown now,
    // and only when it is a user's file.
    const auto key = audioProcessor.getSlotPresetKey (getActiveSlot());
    const auto file = presetStore != nullptr ? presetStore->resolvePresetFile (key) : juce::File();

    // existsAsFile is false for the default File used without a store, so presetStore is never
    // null when the folder checks run.
    if (existsAsFile (file) && !file.isAChildOf (presetStore->factoryFolder) &&
        (file.isAChildOf (presetStore->userFolder) || file.isAChildOf (presetStore->presetRoot)))
        file.deleteFile();

    // Rescans and loads the factory default even when no file was deleted, so the list and the
    // slot match the disk again.
    scanPresetList();
    loadPresetByKey (PresetKeys::factoryDefault);
    repaint();
}

//==============================================================================
void HalQuorvelAudioProcessorEditor::showSavePresetDialog()
{
    if (!presetListScanned)
        scanPresetList();

    // A user preset proposes its own name; anything else a fresh one.
    juce::String name ("My Preset");
    const auto key = audioProcessor.getSlotPresetKey (getActiveSlot()).trim();

    // A user key such as "User/Bright" proposes "Bright"; a factory key or an empty key proposes
    // "My Preset".
    if (key.isNotEmpty() && !isFactoryPresetKey (key))
    {
        juce::String folder, leaf;
        name = splitPresetKey (key, folder, leaf) ? leaf : key;
    }

    const juce::Component::SafePointer<HalQuorvelAudioProcessorEditor> safeEditor (this);

    showPresetNameDialog ("Save Preset", "Enter a name for the new preset", name,
                          [safeEditor] (int result, const juce::String& text)
                          {
                              if (auto* editor = safeEditor.getComponent())
                                  editor->confirmOverwriteAndSave (result, text);
                          });
}

void HalQuorvelAudioProcessorEditor::confirmOverwriteAndSave (int result, const juce::String& text)
{
    if (result != HalDialog::confirmResult)
    {
        repaint();
        return;
    }

    // Sanitising may empty the name completely, and that case is reported as an invalid name
    // instead of being saved.
    const auto name = PresetStore::sanitisePresetName (text);

    if (name.isEmpty())
    {
        showConfirmDialog (invalidNameTitle, invalidNameMessage, "OK", {}, {});
        repaint();
        return;
    }

    // The sanitised name, not the typed text, is what gets checked, captured and saved, so the
    // overwrite question and the save name the same file.
    if (presetStore != nullptr && existsAsFile (presetStore->getUserPresetFile (name)))
    {
        const juce::Component::SafePointer<HalQuorvelAudioProcessorEditor> safeEditor (this);

        showConfirmDialog ("Overwrite Preset", quoted (name) + " already exists. Overwrite it?", "Overwrite", "Cancel",
                           [safeEditor, name] (int overwrite)
                           {
                               if (auto* editor = safeEditor.getComponent())
                               {
                                   if (overwrite == HalDialog::confirmResult)
                                       editor->saveUserPreset (name);

                                   editor->repaint();
                               }
                           });
        return;
    }

    saveUserPreset (name);
    repaint();
}

// Writes the preset, then reloads it, so the new key becomes the active slot's preset and the
// display flashes as it does for any load.
void HalQuorvelAudioProcessorEditor::saveUserPreset (const juce::String& name)
{
    // Without a store nothing can be written; that is reported like any other failed save.
    const auto result = presetStore != nullptr ? presetStore->savePresetAs (name)
                                               : makePresetResult (PresetResult::stateNotSerialisable);

    // Nothing is rescanned or loaded after a failure; the slot keeps its previous key.
    if (!result.wasSaved())
    {
        showSaveFailureDialog (result.code);
        return;
    }

    // The rescan comes before the load so that the new file is in the list that the display and
    // the menu read.
    scanPresetList();
    loadPresetByKey ("User/" + name);
}

void HalQuorvelAudioProcessorEditor::showSaveFailureDialog (int code)
{
    const auto text = getSaveFailureText (code);
    showConfirmDialog (text.title, text.message, "OK", {}, {});
}
