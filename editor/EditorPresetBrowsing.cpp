/*
 * Keeps the editor's own list of preset keys and derives from it the grouped menu, the browse
 * order, the default key and the text of the display. scanPresetList fills presetList from the
 * disk and sets presetListScanned, and every entry point that reads the list scans first while
 * that flag is clear. buildPresetMenuList groups the keys by folder, and buildBrowseOrder flattens
 * those groups into the cyclic order that browsePreset steps through before it passes the chosen
 * key to loadPresetByKey. loadPresetByKey falls back to a default file when the key's file is
 * missing, keeps the bypass as it was across the load, records the key on the active slot and then
 * refreshes the buttons and the display.
 */
#include "editor/HalQuorvelAudioProcessorEditor.h"

#include "editor/PresetKeyHelpers.h"
#include "engine/ParameterIds.h"
#include "state/DefaultPresetKey.h"
#include "state/FileListing.h"

#include <algorithm>

// The editor keeps its own list of the preset files, scanned only when it is first needed and after
// the editor itself saved or deleted a preset. The menu, the "<" and ">" buttons and the display all
// work from that list, so opening the menu or stepping never touches the disk.

namespace
{
// Opacity of the dim overlay when the bypass is still on after a load.
constexpr float dimmedAlpha = 0.8f;
// Fade-in and fade-out times in milliseconds, and the strength, of the flash drawn over the
// display after each load.
constexpr int displayFlashFadeInMs = 50;
constexpr int displayFlashFadeOutMs = 300;
constexpr float displayFlashStrength = 0.4f;
// Label put in front of a duplicate name whose key has no folder, so it still reads apart from its
// namesake.
const char* const userFolderName = "User";
// The folder whose entries are sorted with the factory default first; matched ignoring case.
const char* const factoryFolderName = "Factory";

/** Natural order ignoring case, so "Preset 2" comes before "Preset 10". */
bool naturallyBefore (const juce::String& a, const juce::String& b) { return a.compareNatural (b, false) < 0; }

// Orders the whole scanned list and the unfiled entries by their full key.
bool byKey (const PresetListEntry& a, const PresetListEntry& b) { return naturallyBefore (a.key, b.key); }

/** Order inside one folder: by name, except that the factory folder opens with its default. */
void sortFolderEntries (std::vector<PresetListEntry>& entries, bool isFactoryFolder)
{
    // In the factory folder the default entry comes before all the others whatever its name; every
    // other pair falls through to the natural order of the display names.
    std::sort (entries.begin(), entries.end(),
               [isFactoryFolder] (const PresetListEntry& a, const PresetListEntry& b)
               {
                   if (isFactoryFolder)
                   {
                       const auto aIsDefault = a.key.equalsIgnoreCase (PresetKeys::factoryDefault);
                       const auto bIsDefault = b.key.equalsIgnoreCase (PresetKeys::factoryDefault);

                       // Decides only when exactly one of the pair is the default, and returns
                       // true when that one is a.
                       if (aIsDefault != bIsDefault)
                           return aIsDefault;
                   }

                   return naturallyBefore (a.displayName, b.displayName);
               });
}

// A default-constructed File counts as absent before the disk is asked at all.
bool existsAsFile (const juce::File& file) { return file != juce::File() && file.existsAsFile(); }

/** The name a key is shown by: its leaf, or the whole key when it names no folder. */
juce::String presetNameOf (const juce::String& key)
{
    juce::String folder, leaf;
    // When splitPresetKey finds no folder, the whole key is shown as the name.
    return splitPresetKey (key, folder, leaf) ? leaf : key;
}
} // namespace

//==============================================================================
void HalQuorvelAudioProcessorEditor::scanPresetList()
{
    // Without a store the old list and the unset flag stay as they are, so the next reader tries
    // the scan again.
    if (presetStore == nullptr)
        return;

    // Cleared first so that a rescan after a save or a delete leaves no entry for a file that has
    // gone.
    presetList.clear();

    std::vector<juce::String> keys;
    collectPresetFiles (presetScanRoot (presetStore), keys);

    // The display name starts out as the full key; buildPresetMenuList replaces it with the leaf
    // for every key that has a folder.
    for (const auto& key : keys)
        presetList.push_back ({key, key, isFactoryPresetKey (key)});

    std::sort (presetList.begin(), presetList.end(), byKey);
    // Set even when no file was found, so an empty folder is not scanned again by each reader;
    // only an explicit call rescans it.
    presetListScanned = true;
}

void HalQuorvelAudioProcessorEditor::collectPresetFiles (const juce::File& folder, std::vector<juce::String>& keys)
{
    // A missing root, or one that is not a directory, adds no keys.
    if (folder == juce::File() || !folder.isDirectory())
        return;

    // Each key is made from the file's path relative to the scan root, so the keys do not depend
    // on where that root lies.
    for (const auto& file : FileListing::findFiles (folder, true, PresetStore::presetWildcard))
        keys.push_back (presetKeyFromRelativePath (file.getRelativePathFrom (folder)));
}

juce::File HalQuorvelAudioProcessorEditor::presetScanRoot (PresetStore* store)
{
    if (store == nullptr)
        return {};

    if (store->presetRoot.isDirectory())
        return store->presetRoot;

    // With no preset root directory, the scan uses the folder that holds the file the root default
    // key resolves to.
    return store->resolvePresetFile (PresetKeys::rootDefault).getParentDirectory();
}

//==============================================================================
PresetFolderGroups HalQuorvelAudioProcessorEditor::buildPresetMenuList() const
{
    PresetFolderGroups groups;

    for (const auto& entry : presetList)
    {
        juce::String folder, leaf;

        // A key that splits goes into its folder under its leaf as the display name; any other key
        // goes to the unfiled list unchanged.
        if (splitPresetKey (entry.key, folder, leaf))
            groups.folders[folder].push_back ({entry.key, leaf, entry.isFactory});
        else
            groups.unfiled.push_back (entry);
    }

    // Each folder is sorted on its own, and only the factory folder puts its default first.
    for (auto& [folder, entries] : groups.folders)
        sortFolderEntries (entries, folder.equalsIgnoreCase (factoryFolderName));

    std::sort (groups.unfiled.begin(), groups.unfiled.end(), byKey);

    // With nothing on disk the menu and the browse buttons still have the slot's own preset.
    if (groups.folders.empty() && groups.unfiled.empty())
    {
        auto key = audioProcessor.getSlotPresetKey (getActiveSlot()).trim();

        // This fallback is not checked against the disk; it only makes sure the menu has one row
        // to show.
        if (key.isEmpty())
            key = PresetKeys::factoryDefault;

        groups.unfiled.push_back ({key, presetNameOf (key), isFactoryPresetKey (key)});
    }

    return groups;
}

// Walks the groups in the same sequence in which showPresetMenu lays out its rows, so "<" and ">"
// step through the menu from top to bottom.
std::vector<juce::String> HalQuorvelAudioProcessorEditor::buildBrowseOrder() const
{
    const auto groups = buildPresetMenuList();
    std::vector<juce::String> order;

    for (const auto& folder : groups.getOrderedFolderNames())
        for (const auto& entry : groups.folders.at (folder))
            order.push_back (entry.key);

    for (const auto& entry : groups.getUserFolderEntries())
        order.push_back (entry.key);

    for (const auto& entry : groups.unfiled)
        order.push_back (entry.key);

    return order;
}

void HalQuorvelAudioProcessorEditor::browsePreset (int step)
{
    if (!presetListScanned)
        scanPresetList();

    // Nothing to step through: with no store or no files, the buttons do nothing.
    if (presetStore == nullptr || presetList.empty())
        return;

    const auto order = buildBrowseOrder();
    const auto n = (int) order.size();

    auto current = audioProcessor.getSlotPresetKey (getActiveSlot()).trim();

    // An empty slot key is treated as sitting on the default preset.
    if (current.isEmpty())
        current = resolveDefaultPresetKey();

    const auto found = std::find_if (order.begin(), order.end(),
                                     [&current] (const juce::String& key) { return key.equalsIgnoreCase (current); });
    // A current key that is not in the list counts as index 0, so ">" then loads the second entry
    // and "<" the last.
    const auto index = found != order.end() ? (int) std::distance (order.begin(), found) : 0;

    // The double modulo keeps negative steps in range: with 5 keys, index 0 and step -1 give (-1 %
    // 5 + 5) % 5 = 4, the last key; index 4 and step +1 give 0, so both ends wrap around.
    loadPresetByKey (order[(size_t) (((index + step) % n + n) % n)]);
}

juce::String HalQuorvelAudioProcessorEditor::resolveDefaultPresetKey()
{
    // The scan comes first so that the loop over the list below has entries to try.
    if (!presetListScanned)
        scanPresetList();

    if (presetStore == nullptr)
        return PresetKeys::factoryDefault;

    const auto exists = [this] (const juce::String& key)
    { return existsAsFile (presetStore->resolvePresetFile (key)); };

    // Tries the factory default, then the root default, then the first listed key whose file
    // exists; when none exists it still returns the factory default key.
    for (const auto* candidate : {PresetKeys::factoryDefault, PresetKeys::rootDefault})
        if (exists (candidate))
            return candidate;

    for (const auto& entry : presetList)
        if (entry.key.isNotEmpty() && exists (entry.key))
            return entry.key;

    return PresetKeys::factoryDefault;
}

//==============================================================================
void HalQuorvelAudioProcessorEditor::loadPresetByKey (const juce::String& requestedKey)
{
    if (presetStore == nullptr)
        return;

    // A key with only spaces around it resolves like the same key without them; an empty one
    // resolves to the default.
    auto key = requestedKey.trim();

    if (key.isEmpty())
        key = resolveDefaultPresetKey();

    auto file = presetStore->resolvePresetFile (key);

    // While the key's file is missing, each fallback is tried in turn; once one exists,
    // existsAsFile(file) holds and the later fallbacks are skipped. A fallback equal to the key is
    // skipped, since its file is already known to be missing.
    for (const auto* fallback : {PresetKeys::factoryDefault, PresetKeys::rootDefault})
    {
        if (existsAsFile (file) || key.equalsIgnoreCase (fallback))
            continue;

        const auto fallbackFile = presetStore->resolvePresetFile (fallback);

        if (existsAsFile (fallbackFile))
        {
            key = fallback;
            file = fallbackFile;
        }
    }

    if (!existsAsFile (file))
    {
        // Nothing to load: the slot at least names a preset that exists, with the sound as it is.
        audioProcessor.setActiveSlotPresetKey (resolveDefaultPresetKey());
        refreshPresetDisplay();
        return;
    }

    // The menu is closed before loading, so a choice made from it closes it as well.
    if (auto* callout = presetMenuCallout.getComponent())
        callout->dismiss();

    // Preset files hold a bypass like every other parameter; loading one must not switch it.
    auto* bypass = audioProcessor.parameterState.getParameter (ParameterIds::bypassOn);
    // The bypass parameter is normalised, so anything above 0.5 counts as on.
    const auto wasBypassed = bypass != nullptr && bypass->getValue() > 0.5f;

    presetStore->loadPresetFile (file);

    if (bypass != nullptr)
    {
        // Only a change is sent to the host, through setValueNotifyingHost, so a load that leaves
        // the bypass as it was sends no notification.
        const auto target = wasBypassed ? 1.0f : 0.0f;

        if (bypass->getValue() != target)
            bypass->setValueNotifyingHost (target);

        // The value is read back rather than taken from the target, so the overlay and the flags
        // follow what the parameter really holds.
        const auto bypassed = bypass->getValue() > 0.5f;
        // The pending value and its flag are set before triggerAsyncUpdate, so the asynchronous
        // update finds them already in place.
        pendingBypassOn = bypassed;
        bypassChanged.store (true);
        bypassActive = bypassed;

        if (bypassed)
            dimOverlay.show (dimmedAlpha);
        else
            dimOverlay.hide();

        triggerAsyncUpdate();
    }

    // The key recorded is the one actually loaded, which may be a fallback rather than the key
    // asked for.
    audioProcessor.setActiveSlotPresetKey (key);

    refreshClipModeButton();
    refreshCleanModeButton();
    refreshClarityButton();
    refreshCleanModeVisuals (false);

    // The hover glow is cleared so that the flash starts from the plain display.
    presetDisplayButton.setHoverTarget (0.0f);
    refreshPresetDisplay();

    // The overlay copies the display's corner radius, rounded corners and bounds so that the flash
    // covers exactly the display's shape.
    presetFlashOverlay.setCornerRadius (presetDisplayButton.cornerRadius);
    presetFlashOverlay.roundTopLeft = presetDisplayButton.roundTopLeft;
    presetFlashOverlay.roundTopRight = presetDisplayButton.roundTopRight;
    presetFlashOverlay.roundBottomLeft = presetDisplayButton.roundBottomLeft;
    presetFlashOverlay.roundBottomRight = presetDisplayButton.roundBottomRight;
    presetFlashOverlay.repaint();
    presetFlashOverlay.setBounds (presetDisplayButton.getBounds());
    presetFlashOverlay.toFront (false);
    presetFlashOverlay.flash (displayFlashFadeInMs, displayFlashFadeOutMs, displayFlashStrength, 1);

    // Run after the overlay's toFront so that the editor's stacking order is set again over it.
    updateZOrder();
}

//==============================================================================
void HalQuorvelAudioProcessorEditor::refreshPresetDisplay()
{
    if (!presetListScanned)
        scanPresetList();

    const auto slot = getActiveSlot();
    auto key = audioProcessor.getSlotPresetKey (slot).trim();

    // A slot whose preset file has gone keeps its key, but the display shows what exists.
    if (presetList.empty() || key.isEmpty() || presetStore == nullptr ||
        !existsAsFile (presetStore->resolvePresetFile (key)))
        key = resolveDefaultPresetKey();

    // The dirty mark follows the slot, even when the display shows a fallback key instead of the
    // slot's own.
    const auto dirty = audioProcessor.isSlotDirty (slot);
    auto name = presetNameOf (key);

    // Counts every listed key whose shown name matches, ignoring case, including the key shown
    // itself.
    const auto sameName = std::count_if (presetList.begin(), presetList.end(),
                                         [&name] (const PresetListEntry& entry)
                                         { return presetNameOf (entry.key).equalsIgnoreCase (name); });

    // When a name is shared, for example by the same leaf in two folders, the folder and a
    // separator character go in front of it; a key with no folder is prefixed with the user
    // folder's label instead.
    if (sameName > 1)
    {
        juce::String folder, leaf;
        name = (splitPresetKey (key, folder, leaf) ? folder : juce::String (userFolderName)) + " " +
               juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa2")) + " " + name;
    }

    auto& displayProperties = presetDisplayButton.getProperties();
    displayProperties.set ("presetName", name);
    displayProperties.set ("presetDirty", dirty);
    presetDisplayButton.setTooltip (key);

    const auto text = " " + name + " " + (dirty ? " *" : "");

    if (presetDisplayButton.getButtonText() != text)
        presetDisplayButton.setButtonText (text);
}
