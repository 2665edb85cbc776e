/*
 * Tests for the preset call-out menu opened from the editor's preset bar. They cover the rows it
 * builds from factory and user presets, its placement and size, folder collapsing, which presets
 * may be deleted, the brief guard against reopening after a toggle close, the save and delete
 * actions, and how the menu interacts with dialogs, the A/B slot menu and a closing window. Most
 * tests drive the editor directly and pump the message loop so that JUCE's asynchronous call-out
 * creation and deletion take effect. A subclass repeats the hover checks in a real desktop window
 * when an X display exists.
 */
#include "PresetEditorTestSupport.h"

#include "XDisplaySupport.h"
#include "editor/EditorCommand.h"
#include "engine/ParameterIds.h"

using namespace UiTestSupport;
using HalDialog::PresetCalloutContent;

namespace
{
// Flattens rows into one comparable list: separators and the two action rows become fixed markers
// and every other kind gives its label, so a single StringArray comparison checks both the order
// and the kinds.
juce::StringArray labelsOf (const std::vector<PresetMenuRow>& rows)
{
    juce::StringArray labels;

    for (const auto& row : rows)
        labels.add (row.kind == PresetMenuRow::separator      ? "---"
                    : row.kind == PresetMenuRow::saveAction   ? "save"
                    : row.kind == PresetMenuRow::deleteAction ? "delete"
                                                              : row.label);

    return labels;
}

// Searches visibleRows, not allRows, so the index is what listBoxItemClicked expects; only preset
// rows are compared, so a folder header with the same key is skipped, and -1 means no visible
// match.
int rowIndexOf (const PresetCalloutContent& content, const juce::String& key)
{
    for (size_t i = 0; i < content.visibleRows.size(); ++i)
        if (content.visibleRows[i].kind == PresetMenuRow::preset && content.visibleRows[i].key == key)
            return (int) i;

    return -1;
}

// First visible row of the given kind, or -1 when that kind is hidden or absent.
int rowIndexOfKind (const PresetCalloutContent& content, int kind)
{
    for (size_t i = 0; i < content.visibleRows.size(); ++i)
        if (content.visibleRows[i].kind == kind)
            return (int) i;

    return -1;
}

/** A click on a row of the menu, as the list reports it. */
void clickRow (PresetCalloutContent& content, int row)
{
    // A -1 from the lookups stops the test here instead of clicking a nonexistent row.
    ASSERT_GE (row, 0);
    content.listBoxItemClicked (row, makeMouseEvent (content, {10.0f, 10.0f}));
}

/** A second call-out standing in for the A/B slot menu, opened the way that menu is. */
juce::CallOutBox& openStandInSlotMenu (HalQuorvelAudioProcessorEditor& editor)
{
    // Mirrors how the editor opens its slot menu, so the preset menu's code treats this call-out
    // as the open slot menu.
    auto content = std::make_unique<juce::Component>();
    content->setSize (120, 90);
    auto& callout = juce::CallOutBox::launchAsynchronously (std::move (content), {600, 55, 40, 1}, &editor);
    // The editor listens to the call-out so it hears when the call-out goes away, as it would for
    // the real slot menu.
    callout.addComponentListener (&editor);
    // stateMenuCallout is the pointer the preset menu clears when it opens, as
    // OpeningThePresetMenuClosesTheSlotMenu checks.
    editor.stateMenuCallout = &callout;
    return callout;
}
} // namespace

//==============================================================================
TEST_F (PresetEditorTest, TheMenuListsTheFactoryPresetsThenTheUsersThenTheActions)
{
    // Opens through the display button's click handler rather than calling togglePresetMenu.
    editor->buttonClicked (&editor->presetDisplayButton);
    ASSERT_NE (menu(), nullptr);
    auto& content = menuContent();

    const auto& rows = content.allRows;
    // 26 = 1 factory header + 21 factory presets (rows 1 to 21) + user header + separator + save +
    // delete, since no user presets have been written yet.
    ASSERT_EQ (rows.size(), 26u);
    // Every folder starts expanded, so all rows are visible.
    EXPECT_EQ (content.visibleRows.size(), 26u);

    EXPECT_EQ (rows[0].kind, PresetMenuRow::folderHeader);
    EXPECT_EQ (rows[0].key, "Factory");
    EXPECT_EQ (rows[0].label, "FACTORY");

    for (size_t i = 1; i <= 21; ++i)
    {
        EXPECT_EQ (rows[i].kind, PresetMenuRow::preset) << i;
        EXPECT_TRUE (rows[i].isFactory) << i;
        // Only row 1, Factory/Default, is current, the key slot 0 holds at the start of each test.
        EXPECT_EQ (rows[i].isCurrent, i == 1) << i;
    }

    EXPECT_EQ (rows[1].key, "Factory/Default");
    EXPECT_EQ (rows[1].label, "Default");
    EXPECT_EQ (rows[2].label, "666");
    EXPECT_EQ (rows[22].kind, PresetMenuRow::folderHeader);
    EXPECT_EQ (rows[22].key, "User Presets");
    EXPECT_EQ (rows[22].label, "USER PRESETS");
    EXPECT_EQ (rows[23].kind, PresetMenuRow::separator);
    EXPECT_EQ (rows[24].kind, PresetMenuRow::saveAction);
    EXPECT_EQ (rows[25].kind, PresetMenuRow::deleteAction);
    EXPECT_FALSE (content.canDelete) << "the slot holds a factory preset";

    // Under the bar, as wide as "<", the display and ">" together, 18 rows high at most.
    const juce::Rectangle<int> expected (172, 55, 334, 512);
    EXPECT_EQ (menu()->getParentComponent(), editor.get());
    EXPECT_EQ (content.getBounds().getWidth(), 334);
    EXPECT_EQ (content.getBounds().getHeight(), 512);
    EXPECT_EQ (content.preferredX, 172);
    EXPECT_EQ (content.preferredY, 55);
    EXPECT_EQ (content.preferredWidth, 334);
    EXPECT_EQ (&menu()->getLookAndFeel(), editor->calloutLookAndFeel.get());
    // An alpha below 1 right after opening shows the fade-in has begun.
    EXPECT_LT (menu()->getAlpha(), 1.0f) << "fading in";

    for (auto* button : {&editor->prevPresetButton, &editor->presetDisplayButton, &editor->nextPresetButton})
    {
        // While the menu is open, all three bar buttons are locked in their hovered look.
        EXPECT_TRUE ((bool) button->getProperties()["menuHoverLock"]);
        EXPECT_FLOAT_EQ (button->hoverTarget, 1.0f);
    }

    // JUCE places a call-out beside its target as its content settles; the menu is put back
    // right under the bar, while it is still fading in.
    runMessageLoop (40);
    ASSERT_NE (menu(), nullptr);
    EXPECT_EQ (menu()->getBounds(), expected);
}

TEST_F (PresetEditorTest, ACollapsedFolderCountsAsOneRowAndStaysCollapsed)
{
    editor->togglePresetMenu();
    auto& content = menuContent();
    // The collapsed state is stored in the editor's expandedFolders map, which outlives this menu.
    content.toggleFolder (content.allRows[0]);
    EXPECT_FALSE (editor->expandedFolders.at ("Factory"));

    // A second toggle closes the menu; the message loop then lets JUCE delete the call-out.
    editor->togglePresetMenu();
    runMessageLoop (30);
    ASSERT_EQ (menu(), nullptr);

    // Clears the guard the toggle close just set, so the next toggle opens at once.
    editor->presetMenuReopenTime = 0;
    editor->togglePresetMenu();
    ASSERT_NE (menu(), nullptr);
    // The 5 visible rows are the collapsed FACTORY header, USER PRESETS, the separator, save and
    // delete: 5 × 28 + 8 = 148.
    EXPECT_EQ (menuContent().visibleRows.size(), 5u);
    EXPECT_EQ (menu()->getHeight(), 148) << "5 rows of 28 and the insets";
    EXPECT_EQ (labelsOf (menuContent().visibleRows),
               (juce::StringArray{"FACTORY", "USER PRESETS", "---", "save", "delete"}));
}

TEST_F (PresetEditorTest, UserPresetsAndPresetsInTheRootFollowTheUserHeader)
{
    // Three presets sit in folders and one in the root, to check ordering across folders and the
    // root.
    for (const auto* name : {"User/Mine.hal", "User/Another.hal", "Loose.hal", "Bass/Sub.hal"})
        writePreset (name);

    editor->scanPresetList();
    // The key's case differs from the file path on purpose.
    setActiveKey ("user/MINE");
    editor->togglePresetMenu();
    auto& content = menuContent();

    auto labels = labelsOf (content.allRows);
    // Drops the 22 factory rows (header plus 21 presets) so only the user part is compared.
    labels.removeRange (0, 22);
    EXPECT_EQ (labels,
               (juce::StringArray{"BASS", "Sub", "USER PRESETS", "Another", "Mine", "Loose", "---", "save", "delete"}));

    const auto mine = rowIndexOf (content, "User/Mine");
    ASSERT_GE (mine, 0);
    EXPECT_TRUE (content.visibleRows[(size_t) mine].isCurrent) << "matched ignoring case";
    EXPECT_FALSE (content.visibleRows[(size_t) rowIndexOf (content, "Loose")].isCurrent);
    // canDelete follows the active key, here a user preset.
    EXPECT_TRUE (content.canDelete);
}

TEST_F (PresetEditorTest, OnlyAFactoryPresetCannotBeDeletedFromTheMenu)
{
    // Pairs of active key and expected canDelete. Only keys under Factory, in either case, are
    // protected, and a blank key counts as deletable.
    const std::pair<const char*, bool> cases[] = {
        {"Factory/Bass Bus", false}, {"factory/Bass Bus", false}, {"User/Mine", true}, {"Loose", true}, {"   ", true},
    };

    for (const auto& [key, canDelete] : cases)
    {
        SCOPED_TRACE (key);
        setActiveKey (key);
        // The previous round closed the menu by toggle, so its guard is cleared before opening
        // again.
        editor->presetMenuReopenTime = 0;
        editor->showPresetMenu();
        EXPECT_EQ (menuContent().canDelete, canDelete);
        // Closed each round so the next showPresetMenu starts with no menu open.
        editor->togglePresetMenu();
        runMessageLoop (30);
        ASSERT_EQ (menu(), nullptr);
    }
}

TEST_F (PresetEditorTest, ClosingByToggleBlocksReopeningForAMomentChoosingDoesNot)
{
    // Sends the editor's command id through handleCommandMessage instead of calling
    // togglePresetMenu.
    const auto toggleByKey = [this] { editor->handleCommandMessage ((int) EditorCommand::togglePresetMenu); };

    toggleByKey();
    ASSERT_NE (menu(), nullptr);
    // Opening sets no guard.
    EXPECT_FALSE (editor->isPresetMenuReopenBlocked());

    const auto closedAt = juce::Time::getMillisecondCounter();
    toggleByKey();
    EXPECT_TRUE (editor->isPresetMenuReopenBlocked());
    // The guard lasts at least 220 ms after the close. closedAt was read before the toggle, so the
    // real deadline can only be later.
    EXPECT_GE (editor->presetMenuReopenTime, closedAt + 220);
    runMessageLoop (30);
    EXPECT_EQ (menu(), nullptr);

    // Both the toggle and the button click are refused while the guard holds.
    toggleByKey();
    editor->buttonClicked (&editor->presetDisplayButton);
    EXPECT_EQ (menu(), nullptr) << "within 220 ms of closing";

    editor->presetMenuReopenTime = 0;
    toggleByKey();
    ASSERT_NE (menu(), nullptr);

    // Choosing a preset closes the menu without the guard.
    clickRow (menuContent(), rowIndexOf (menuContent(), "Factory/Bass Bus"));
    // Choosing a row also loads that preset into the active slot.
    EXPECT_EQ (activeKey(), "Factory/Bass Bus");
    runMessageLoop (30);
    EXPECT_EQ (menu(), nullptr);
    // A close by choice leaves the reopen time unset, unlike a toggle close.
    EXPECT_FALSE (editor->isPresetMenuReopenBlocked());

    toggleByKey();
    EXPECT_NE (menu(), nullptr);
}

TEST_F (PresetEditorTest, TheActionRowsOpenTheSaveAndDeleteDialogs)
{
    // Loading a user preset gives the save dialog a name to suggest and enables delete.
    writePreset ("User/Lead.hal");
    editor->scanPresetList();
    editor->loadPresetByKey ("User/Lead");

    editor->togglePresetMenu();
    clickRow (menuContent(), rowIndexOfKind (menuContent(), PresetMenuRow::saveAction));
    // The save dialog is pre-filled with the preset's name without its folder.
    EXPECT_EQ (dialog<HalDialog::PresetNameContent>().textEditor.getText(), "Lead");
    runMessageLoop (30);
    EXPECT_EQ (menu(), nullptr);
    // Cancelled so the next menu opens with no dialog in the way.
    dialog<HalDialog::PresetNameContent>().cancelButton.onClick();

    editor->togglePresetMenu();
    ASSERT_NE (menu(), nullptr) << "no guard after an action";
    clickRow (menuContent(), rowIndexOfKind (menuContent(), PresetMenuRow::deleteAction));
    // The confirmation quotes the full key, folder included.
    EXPECT_TRUE (dialog<HalDialog::ConfirmContent>().messageLabel.getText().contains ("\"User/Lead\""));
    runMessageLoop (30);
    EXPECT_EQ (menu(), nullptr);
    dialog<HalDialog::ConfirmContent>().cancelButton.onClick();
    // Cancelling the delete leaves the file on disk.
    EXPECT_TRUE (fileFor ("User/Lead.hal").existsAsFile());
}

TEST_F (PresetEditorTest, OpeningADialogClosesThePresetMenu)
{
    editor->showPresetMenu();
    ASSERT_NE (menu(), nullptr);

    // Passes empty callbacks; only the dialog's effect on the menu matters here.
    editor->showConfirmDialog ("Notice", "text", "OK", {}, {});
    runMessageLoop (30);
    EXPECT_EQ (menu(), nullptr);
    // Only the confirm dialog is counted; the menu is not a dialog.
    EXPECT_EQ (editor->openDialogCount.load(), 1);
}

TEST_F (PresetEditorTest, OpeningThePresetMenuClosesTheSlotMenu)
{
    const juce::Component::SafePointer<juce::CallOutBox> slotMenu (&openStandInSlotMenu (*editor));

    editor->togglePresetMenu();
    // The editor forgets the slot menu at once; JUCE deletes it only after the message loop runs.
    EXPECT_EQ (editor->stateMenuCallout.getComponent(), nullptr);
    runMessageLoop (30);
    EXPECT_EQ (slotMenu.getComponent(), nullptr);
    EXPECT_NE (menu(), nullptr);
}

TEST_F (PresetEditorTest, TheMenusCallbacksDoNothingOnceTheWindowIsGone)
{
    editor->togglePresetMenu();
    auto& content = menuContent();
    // Copies of the callbacks stay callable after the editor is gone, as a late click would call
    // them.
    const auto choose = content.onChoosePreset;
    const auto save = content.onSave;
    const auto remove = content.onDelete;
    const juce::Component::SafePointer<juce::CallOutBox> callout (menu());

    // Destroys the editor while the menu is still open.
    editor.reset();
    choose ("Factory/Bass Bus");
    save();
    remove();
    // Slot 0 keeps its starting key, so the stale callbacks loaded, saved and deleted nothing.
    EXPECT_EQ (processor->getSlotPresetKey (0), "Factory/Default");

    // The call-out goes on its own, without reporting to the window that is gone.
    runMessageLoop (30);
    EXPECT_EQ (callout.getComponent(), nullptr);
}

TEST_F (PresetEditorTest, NothingOpensWhileTheWindowShutsDown)
{
    // While the flag is set, neither way of opening creates a call-out.
    editor->isShuttingDown = true;
    editor->togglePresetMenu();
    editor->showPresetMenu();
    EXPECT_EQ (menu(), nullptr);
    // Reset so the fixture tears down an editor in its normal state.
    editor->isShuttingDown = false;
}

//==============================================================================
/** The preset menu in a real window: whether a call-out is showing depends on being on screen. */
class PresetMenuOnScreenTest : public PresetEditorTest
{
protected:
    // Skips without an X display. Otherwise it puts the editor on the desktop as a temporary
    // window and pumps the loop so the window is showing before each test.
    void SetUp() override
    {
        if (!XDisplaySupport::hasDisplay())
            GTEST_SKIP() << "no X display";

        XDisplaySupport::tolerateXErrors();
        PresetEditorTest::SetUp();
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        runMessageLoop (50);
    }

    // The three bar buttons that the menu's hover lock covers.
    std::array<BarButton*, 3> presetButtons()
    {
        return {&editor->prevPresetButton, &editor->presetDisplayButton, &editor->nextPresetButton};
    }
};

TEST_F (PresetMenuOnScreenTest, TheBarKeepsItsHoverWhileTheMenuShowsAndLetsGoAfter)
{
    editor->togglePresetMenu();
    ASSERT_NE (menu(), nullptr);
    ASSERT_TRUE (menu()->isShowing());
    // A stack position equal to the last child index means the menu is front-most.
    EXPECT_EQ (stackPosition (*menu()), editor->getNumChildComponents() - 1) << "above the window's other children";

    for (auto* button : presetButtons())
    {
        // A mouse exit outside the button would normally drop its hover, but the lock holds the
        // target at 1.
        button->mouseExit (makeMouseEvent (*button, {-5.0f, -5.0f}));
        EXPECT_FLOAT_EQ (button->hoverTarget, 1.0f);
    }

    editor->releaseMenuHoverLock();
    EXPECT_TRUE ((bool) editor->presetDisplayButton.getProperties()["menuHoverLock"]) << "the menu still shows";

    editor->togglePresetMenu();
    // Closing the menu releases the lock on all three buttons.
    runMessageLoop (40);
    EXPECT_EQ (menu(), nullptr);

    const auto mouse = juce::Desktop::getMousePosition();

    for (auto* button : presetButtons())
    {
        SCOPED_TRACE (button->getButtonText());
        EXPECT_FALSE ((bool) button->getProperties()["menuHoverLock"]);

        // A button under the real pointer may rightly stay hovered, so only the others must fade
        // to 0.
        if (!button->getScreenBounds().contains (mouse))
        {
            EXPECT_FLOAT_EQ (button->hoverTarget, 0.0f);
        }
    }
}

TEST_F (PresetMenuOnScreenTest, HidingTheSlotMenuLeavesThePresetButtonsLit)
{
    editor->togglePresetMenu();
    ASSERT_NE (menu(), nullptr);

    const juce::Component::SafePointer<juce::CallOutBox> slotMenu (&openStandInSlotMenu (*editor));
    slotMenu->dismiss();
    runMessageLoop (40);

    EXPECT_EQ (slotMenu.getComponent(), nullptr);
    EXPECT_EQ (editor->stateMenuCallout.getComponent(), nullptr);
    ASSERT_NE (menu(), nullptr);

    for (auto* button : presetButtons())
    {
        EXPECT_TRUE ((bool) button->getProperties()["menuHoverLock"]);
        EXPECT_FLOAT_EQ (button->hoverTarget, 1.0f);
    }
}
