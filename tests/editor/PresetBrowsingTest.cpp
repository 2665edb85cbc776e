/*
 * Tests how preset keys are made and browsed. Key helpers turn relative file paths into
 * slash-separated keys and split keys into a top folder and a leaf name. The editor's
 * scanPresetList fills presetList from the store's folder, and buildPresetMenuList groups that
 * list into folders and unfiled entries; the same order drives the arrow buttons and browsePreset.
 * loadPresetByKey loads a key, falls back to default presets when it is missing, records it as the
 * active slot's preset with a clean baseline and refreshes the preset display.
 */
#include "PresetEditorTestSupport.h"

#include "editor/PresetKeyHelpers.h"
#include "engine/ParameterIds.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace UiTestSupport;

namespace
{
// Read through CharPointer_UTF8 so the bytes are taken as UTF-8; it separates folder and leaf in
// the display of duplicated names.
const juce::String bullet (juce::CharPointer_UTF8 ("\xe2\x80\xa2"));
} // namespace

// The first segment is the folder and the last the leaf, so a middle folder is skipped and a//b
// still gives a and b; a key with no slash, or with an empty first or last segment, does not
// split.
TEST (PresetKeys, SplittingTakesTheFirstFolderAndTheLastLeaf)
{
    struct Case
    {
        const char* key;
        bool splits;
        const char* folder;
        const char* leaf;
    };

    const Case cases[] = {
        {"Factory/Drums/Kick", true, "Factory", "Kick"},
        {"User/Lead", true, "User", "Lead"},
        {"a//b", true, "a", "b"},
        {"Default", false, "", ""},
        {"/Kick", false, "", ""},
        {"User/", false, "", ""},
        {"/", false, "", ""},
        {"", false, "", ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        // Seeded so the test can see that a failed split leaves both outputs as they were.
        juce::String folder ("untouched"), leaf ("untouched");
        EXPECT_EQ (splitPresetKey (c.key, folder, leaf), c.splits);
        EXPECT_EQ (folder, c.splits ? c.folder : "untouched");
        EXPECT_EQ (leaf, c.splits ? c.leaf : "untouched");
    }

    // The factory check ignores case but needs Factory as the first folder, followed by a slash.
    EXPECT_TRUE (isFactoryPresetKey ("factory/Bass"));
    EXPECT_TRUE (isFactoryPresetKey ("FACTORY/Bass"));
    EXPECT_FALSE (isFactoryPresetKey ("Factory"));
    EXPECT_FALSE (isFactoryPresetKey ("User/Factory/Bass"));
}

// Backslashes become slashes, and only one trailing lower-case .hal is removed: .HAL stays, and
// .hal.hal keeps one .hal.
TEST (PresetKeys, KeysFromPathsUseSlashesAndDropOnlyTheLowerCaseExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Factory/Drums/Kick.hal", "Factory/Drums/Kick"},
        {"Factory\\Drums\\Kick.hal", "Factory/Drums/Kick"},
        {"User/Kick.HAL", "User/Kick.HAL"},
        {"User/Double.hal.hal", "User/Double.hal"},
        {"Loose.hal", "Loose"},
    };

    for (const auto& [path, key] : cases)
        EXPECT_EQ (presetKeyFromRelativePath (path), key) << path;
}

//==============================================================================
TEST_F (PresetEditorTest, ScanFindsNestedFilesAndGroupsThemUnderTheirTopFolder)
{
    // A nested preset, an unfiled preset and a non-preset file that the scan must skip.
    writePreset ("Factory/Drums/Kick.hal");
    writePreset ("Loose.hal");
    fileFor ("User/notes.txt").replaceWithText ("not a preset");
    editor->scanPresetList();

    EXPECT_TRUE (editor->presetListScanned);
    // The text file is skipped, so 21 + 2 = 23 entries.
    EXPECT_EQ (editor->presetList.size(), 23u) << "21 factory presets, Kick and Loose";

    const auto keys = keysOf (editor->presetList);
    EXPECT_TRUE (keys.contains ("Factory/Drums/Kick"));
    // The second form reads the names shown, which in presetList equal the whole keys.
    EXPECT_EQ (keysOf (editor->presetList, true), keys) << "the list shows whole keys";

    // Strictly increasing by natural comparison, which also rules out duplicate keys.
    for (size_t i = 1; i < editor->presetList.size(); ++i)
        EXPECT_LT (editor->presetList[i - 1].key.compareNatural (editor->presetList[i].key), 0) << i;

    const auto groups = editor->buildPresetMenuList();
    // Only Factory becomes a folder: User holds no preset, and Loose has no folder.
    ASSERT_EQ (groups.folders.size(), 1u);
    const auto& factory = groups.folders.at ("Factory");
    const auto kick = std::find_if (factory.begin(), factory.end(),
                                    [] (const PresetListEntry& e) { return e.key == "Factory/Drums/Kick"; });
    ASSERT_NE (kick, factory.end());
    // The display name is the leaf, Kick, even though the file sits one folder deeper under Drums.
    EXPECT_EQ (kick->displayName, "Kick");
    EXPECT_TRUE (kick->isFactory);

    ASSERT_EQ (groups.unfiled.size(), 1u);
    EXPECT_EQ (groups.unfiled[0].key, "Loose");
    EXPECT_EQ (groups.unfiled[0].displayName, "Loose");
    EXPECT_FALSE (groups.unfiled[0].isFactory);
}

TEST_F (PresetEditorTest, ScanEndsAtLinksBackIntoTheTreeAndSkipsPipes)
{
    writePreset ("User/Mine.hal");
    // A link to its own folder and one to the parent both lead back into the tree, so a scan that
    // followed them could loop without end. The FIFO has a preset's extension but is not a regular
    // file.
    ASSERT_EQ (::symlink (".", fileFor ("User/self").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("..", fileFor ("User/up").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::mkfifo (fileFor ("User/Pipe.hal").getFullPathName().toRawUTF8(), 0600), 0);

    {
        // Scoped so the watchdog covers only the scan call.
        const HangWatchdog watchdog ("scanning a preset folder with links back into it", 30000);
        editor->scanPresetList();
    }

    auto keys = keysOf (editor->presetList);
    keys.sort (true);
    // 21 factory presets plus Mine: no key is repeated through the links, and the pipe is left
    // out.
    EXPECT_EQ (keys.size(), 22) << "21 factory presets and Mine, each once";
    EXPECT_TRUE (keys.contains ("User/Mine"));
    EXPECT_FALSE (keys.contains ("User/Pipe"));
    // The sorted keys match the store's own listing exactly, so the editor's scan and the store
    // agree on which files are presets.
    EXPECT_EQ (keys.joinIntoString ("|"), store().listPresetKeys().joinIntoString ("|"));
}

// Only the Factory folder puts its Default first. Bass, which also has a Default, is sorted
// naturally and without regard to case: acid, Default, Sub 2, Sub 10.
TEST_F (PresetEditorTest, TheFactoryFolderOpensWithItsDefaultOtherFoldersSortByName)
{
    for (const auto* name : {"Bass/Sub 10.hal", "Bass/Default.hal", "Bass/Sub 2.hal", "Bass/acid.hal"})
        writePreset (name);

    editor->scanPresetList();
    const auto groups = editor->buildPresetMenuList();

    const auto factory = keysOf (groups.folders.at ("Factory"), true);
    ASSERT_EQ (factory.size(), 21);
    EXPECT_EQ (factory[0], "Default") << "ahead of 666 and Add Juice To Loops";
    EXPECT_EQ (factory[1], "666");
    EXPECT_EQ (factory[2], "Add Juice To Loops");
    EXPECT_EQ (factory[20], "What A Kick");

    EXPECT_EQ (keysOf (groups.folders.at ("Bass"), true), (juce::StringArray{"acid", "Default", "Sub 2", "Sub 10"}));
}

// Named folders come after Factory, sorted without regard to case (Bass before drums). User is
// left out of the named folder list, and its presets follow those folders in the browse order,
// with unfiled presets last.
TEST_F (PresetEditorTest, FoldersComeFactoryFirstThenByNameThenUserThenUnfiled)
{
    removeFactoryPresets();

    for (const auto* name : {"User/Mine.hal", "drums/Snare.hal", "Bass/Sub.hal", "Factory/Default.hal", "Loose.hal",
                             "Factory/Alpha.hal", "User/Another.hal"})
        writePreset (name);

    editor->scanPresetList();

    EXPECT_EQ (editor->buildPresetMenuList().getOrderedFolderNames(),
               (std::vector<juce::String>{"Factory", "Bass", "drums"}));
    EXPECT_EQ (browseOrder(), (juce::StringArray{"Factory/Default", "Factory/Alpha", "Bass/Sub", "drums/Snare",
                                                 "User/Another", "User/Mine", "Loose"}));
}

// Stepping wraps at both ends and finds the current key without regard to case. From a key not in
// the list, +1 gives the second entry and −1 the last, as if stepping from the first.
TEST_F (PresetEditorTest, ArrowsStepThroughTheOrderAndWrapAtBothEnds)
{
    removeFactoryPresets();

    for (const auto* name : {"Factory/Default.hal", "Factory/Alpha.hal", "User/Beta.hal", "Gamma.hal"})
        writePreset (name);

    editor->scanPresetList();
    ASSERT_EQ (browseOrder(), (juce::StringArray{"Factory/Default", "Factory/Alpha", "User/Beta", "Gamma"}));

    struct Case
    {
        const char* from;
        int step;
        const char* expected;
    };

    const Case cases[] = {
        {"Gamma", +1, "Factory/Default"},   {"Factory/Default", -1, "Gamma"},   {"Factory/Alpha", +1, "User/Beta"},
        {"User/Beta", -1, "Factory/Alpha"}, {"factory/ALPHA", +1, "User/Beta"}, {"User/Missing", +1, "Factory/Alpha"},
        {"User/Missing", -1, "Gamma"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " " + juce::String (c.step));
        setActiveKey (c.from);
        // Clicking an arrow button takes the same path as a mouse click.
        editor->buttonClicked (c.step > 0 ? &editor->nextPresetButton : &editor->prevPresetButton);
        EXPECT_EQ (activeKey(), c.expected);
    }

    // With a single preset both arrows load it again.
    for (const auto* name : {"Factory/Alpha.hal", "User/Beta.hal", "Gamma.hal"})
        fileFor (name).deleteFile();

    // Only Factory/Default is left in the list.
    editor->scanPresetList();

    for (const auto step : {+1, -1})
    {
        setReal (ParameterIds::inputGain, 5.0f);
        editor->browsePreset (step);
        EXPECT_EQ (activeKey(), "Factory/Default");
        // The file's input gain of 0 replaces the 5 just set, which shows the preset was read
        // again rather than skipped.
        EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), 0.0f) << "reloaded";
    }
}

// The missing key falls back to Factory/Default, and when that file is gone too, to the unfiled
// Default; the input gain of each file shows which one loaded.
TEST_F (PresetEditorTest, LoadingAMissingKeyFallsBackToFactoryDefaultThenDefault)
{
    writePreset ("Factory/Default.hal", {{ParameterIds::inputGain, 3.0f}});
    writePreset ("Default.hal", {{ParameterIds::inputGain, -4.0f}});
    editor->scanPresetList();

    editor->loadPresetByKey ("User/Gone");
    EXPECT_EQ (activeKey(), "Factory/Default");
    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), 3.0f);

    fileFor ("Factory/Default.hal").deleteFile();
    editor->loadPresetByKey ("User/Gone");
    EXPECT_EQ (activeKey(), "Default");
    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), -4.0f);

    // An empty key means the editor's default preset.
    setReal (ParameterIds::inputGain, 1.0f);
    // A key of only spaces counts as empty and resolves to the default, here Default because
    // Factory/Default was deleted; -4 from its file replaces the 1 just set.
    editor->loadPresetByKey ("   ");
    EXPECT_EQ (activeKey(), "Default");
    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), -4.0f);
}

// With neither default file present no file loads, yet the slot gets the first key in the list and
// the current values become its clean baseline.
TEST_F (PresetEditorTest, WhenNoFallbackExistsNothingLoadsAndTheSlotTakesTheDefaultKey)
{
    fileFor ("Factory/Default.hal").deleteFile();
    editor->scanPresetList();
    // The menu is opened first so the test can check that a failed load does not close it.
    editor->showPresetMenu();
    ASSERT_NE (menu(), nullptr);

    setReal (ParameterIds::inputGain, 1.5f);
    // The slot is made dirty so the clean result afterwards shows that the baseline was reset.
    ASSERT_TRUE (processor->isSlotDirty (editor->getActiveSlot()));
    editor->presetFlashOverlay.setVisible (false);

    editor->loadPresetByKey ("User/Gone");

    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), 1.5f) << "nothing was loaded";
    EXPECT_EQ (activeKey(), "Factory/666") << "the first key of the editor's list";
    EXPECT_FALSE (processor->isSlotDirty (editor->getActiveSlot())) << "a baseline of the values as they are";
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " 666 ");
    // No flash here, unlike a real load.
    EXPECT_FALSE (editor->presetFlashOverlay.isVisible());

    runMessageLoop (30);
    EXPECT_NE (menu(), nullptr) << "the menu stays open";
}

// All four pairings of the bypass before loading and the bypass in the file: bypass always ends as
// it was before, while the input gain from the same file does load.
TEST_F (PresetEditorTest, LoadingKeepsTheBypassAsItWas)
{
    struct Case
    {
        bool bypassedBefore;
        float bypassInFile;
    };

    const Case cases[] = {{true, 0.0f}, {false, 1.0f}, {true, 1.0f}, {false, 0.0f}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.bypassedBefore) + " " + juce::String (c.bypassInFile));
        writePreset ("User/Switch.hal", {{ParameterIds::bypassOn, c.bypassInFile}, {ParameterIds::inputGain, 2.5f}});
        setReal (ParameterIds::bypassOn, c.bypassedBefore ? 1.0f : 0.0f);
        // Runs the editor's pending update so its bypassActive copy matches the bypass just set,
        // before the load.
        flushEditorUpdate();

        editor->loadPresetByKey ("User/Switch");

        EXPECT_EQ (parameter (ParameterIds::bypassOn).getValue() > 0.5f, c.bypassedBefore);
        EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), 2.5f);
        EXPECT_EQ (editor->bypassActive, c.bypassedBefore);
        EXPECT_EQ (editor->dimOverlay.isVisible(), c.bypassedBefore);

        if (c.bypassedBefore)
        {
            // When bypassed, the dim overlay is in its steady shown mode, not a flash.
            EXPECT_EQ (editor->dimOverlay.mode, EphemeralOverlay::shownMode);
        }

        flushEditorUpdate();
        EXPECT_EQ (editor->bypassActive, c.bypassedBefore) << "the pending update agrees";

        // Resets the gain so the next case's 2.5 can only come from loading.
        setReal (ParameterIds::inputGain, 0.0f);
    }
}

TEST_F (PresetEditorTest, LoadingRecordsTheKeyWithACleanBaselineRefreshesTheModesAndFlashesTheDisplay)
{
    writePreset ("User/Modes.hal", {{ParameterIds::cleanMode, 2.0f}, {ParameterIds::clipMode, 2.0f}});
    setReal (ParameterIds::inputGain, 2.0f);
    editor->presetDisplayButton.setHoverTarget (1.0f);
    editor->presetFlashOverlay.setVisible (false);

    // The padded key is trimmed before it is recorded. Choice 2 of both mode parameters shows as
    // CLEAN and AGGRO, the clean background is set at once rather than faded, and the display's
    // hover is cleared.
    editor->loadPresetByKey (" User/Modes ");

    EXPECT_EQ (activeKey(), "User/Modes");
    EXPECT_FALSE (processor->isSlotDirty (editor->getActiveSlot()));
    EXPECT_EQ (editor->cleanModeButton.getButtonText(), "CLEAN");
    EXPECT_EQ (editor->clipModeButton.getButtonText(), "AGGRO");
    EXPECT_FLOAT_EQ (editor->cleanBackground.opacity, 1.0f) << "the background follows at once";
    EXPECT_FLOAT_EQ (editor->presetDisplayButton.hoverTarget, 0.0f);
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Modes ");

    // The flash takes the display's bounds and corner shape, fades in over 50 ms and out over 300
    // ms to a peak of 0.4 once, and sits above the next-preset button.
    auto& flash = editor->presetFlashOverlay;
    EXPECT_TRUE (flash.isVisible());
    EXPECT_EQ (flash.getBounds(), editor->presetDisplayButton.getBounds());
    EXPECT_EQ (flash.mode, EphemeralOverlay::flashMode);
    EXPECT_EQ (flash.fadeInMs, 50);
    EXPECT_EQ (flash.fadeOutMs, 300);
    EXPECT_FLOAT_EQ (flash.peakOpacity, 0.4f);
    EXPECT_EQ (flash.repeatCount, 1);
    EXPECT_FLOAT_EQ (flash.cornerRadius, editor->presetDisplayButton.cornerRadius);
    EXPECT_EQ (flash.roundTopLeft, editor->presetDisplayButton.roundTopLeft);
    EXPECT_GT (stackPosition (flash), stackPosition (editor->nextPresetButton));
}

// A file that does not parse still becomes the slot's preset: values stay as they were, the key is
// recorded with a clean baseline, and the display shows and flashes its leaf.
TEST_F (PresetEditorTest, AnUnreadableFileStillBecomesTheSlotsPreset)
{
    ASSERT_TRUE (fileFor ("User/Broken.hal").replaceWithText ("<not a preset"));
    setReal (ParameterIds::inputGain, 2.0f);
    editor->presetFlashOverlay.setVisible (false);

    editor->loadPresetByKey ("User/Broken");

    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), 2.0f);
    EXPECT_EQ (activeKey(), "User/Broken");
    EXPECT_FALSE (processor->isSlotDirty (editor->getActiveSlot()));
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Broken ");
    EXPECT_TRUE (editor->presetFlashOverlay.isVisible());
}

// Kick exists in Factory and in User, so both show their folder before the leaf; Loose Kick is
// unfiled and shows its key. The tooltip always holds the full key.
TEST_F (PresetEditorTest, TheDisplayShowsTheNameTheModifiedMarkAndTheFolderOfDuplicates)
{
    for (const auto* name : {"Factory/Kick.hal", "User/Kick.hal", "Loose Kick.hal", "User/Solo.hal"})
        writePreset (name);

    editor->scanPresetList();

    const std::pair<const char*, juce::String> cases[] = {
        {"User/Solo", "Solo"},
        {"Factory/Kick", "Factory " + bullet + " Kick"},
        {"User/Kick", "User " + bullet + " Kick"},
        {"Loose Kick", "Loose Kick"},
    };

    for (const auto& [key, name] : cases)
    {
        SCOPED_TRACE (key);
        editor->loadPresetByKey (key);
        // The button text pads the name with one space on each side; the bare name and the dirty
        // flag are also stored as component properties.
        EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " " + name + " ");
        EXPECT_EQ (editor->presetDisplayButton.getProperties()["presetName"].toString(), name);
        EXPECT_FALSE ((bool) editor->presetDisplayButton.getProperties()["presetDirty"]);
        EXPECT_EQ (editor->presetDisplayButton.getTooltip(), key);
    }

    // Turning a knob marks the preset as modified, two spaces before the star.
    editor->loadPresetByKey ("User/Solo");
    setReal (ParameterIds::inputGain, 4.0f);
    // Called by hand to run the refresh that a change broadcast from the processor would trigger.
    editor->changeListenerCallback (processor.get());
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Solo  *");
    EXPECT_TRUE ((bool) editor->presetDisplayButton.getProperties()["presetDirty"]);
}

// The unfiled Kick shares its leaf with User/Kick and is shown under the User folder.
TEST_F (PresetEditorTest, AnUnfiledPresetNamedLikeAUserPresetIsShownAsTheUsers)
{
    writePreset ("User/Kick.hal");
    writePreset ("Kick.hal");
    editor->scanPresetList();

    editor->loadPresetByKey ("Kick");
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " User " + bullet + " Kick ");
}

// With the slot's file missing, the display falls back to the default preset's name, with its key
// as tooltip, but the slot keeps its own key.
TEST_F (PresetEditorTest, ASlotWhosePresetFileIsGoneShowsTheDefaultAndKeepsItsKey)
{
    setActiveKey ("User/Gone");
    editor->refreshPresetDisplay();

    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Default ");
    EXPECT_EQ (editor->presetDisplayButton.getTooltip(), "Factory/Default");
    EXPECT_EQ (activeKey(), "User/Gone");
}

// With the preset root deleted the scan finds nothing, and the menu list holds just the slot's
// key, named by its leaf; a blank key becomes Factory/Default.
TEST_F (PresetEditorTest, WithNothingOnDiskTheMenuListHoldsOnlyTheSlotsPreset)
{
    store().presetRoot.deleteRecursively();
    editor->scanPresetList();
    ASSERT_TRUE (editor->presetList.empty());

    const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
        {"User/Lost", {"User/Lost", "Lost"}},
        {"Bare", {"Bare", "Bare"}},
        {"   ", {"Factory/Default", "Default"}},
    };

    for (const auto& [slotKey, expected] : cases)
    {
        SCOPED_TRACE (slotKey);
        setActiveKey (slotKey);
        const auto groups = editor->buildPresetMenuList();
        EXPECT_TRUE (groups.folders.empty());
        ASSERT_EQ (groups.unfiled.size(), 1u);
        EXPECT_EQ (groups.unfiled[0].key, expected.first);
        EXPECT_EQ (groups.unfiled[0].displayName, expected.second);
    }

    // The arrows have nothing to step through.
    setActiveKey ("User/Lost");
    // An empty list gives browsePreset nothing to step to, so the key stays.
    editor->browsePreset (+1);
    EXPECT_EQ (activeKey(), "User/Lost");
}

// Without a store the scan does not mark the list scanned and loading and browsing change nothing,
// yet the default key still resolves to Factory/Default and the display shows Default.
TEST_F (PresetEditorTest, WithoutAPresetStoreNothingLoadsAndTheDisplayShowsDefault)
{
    editor->presetStore = nullptr;
    editor->presetList.clear();
    editor->presetListScanned = false;
    writePreset ("User/Lead.hal", {{ParameterIds::inputGain, 3.0f}});
    setActiveKey ("User/Lead");

    editor->scanPresetList();
    EXPECT_FALSE (editor->presetListScanned);

    editor->loadPresetByKey ("User/Lead");
    editor->browsePreset (+1);
    // 0 is the gain from before the file's 3 could load, so the preset was not read.
    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), 0.0f);
    EXPECT_EQ (editor->resolveDefaultPresetKey(), "Factory/Default");

    editor->refreshPresetDisplay();
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Default ");
}
