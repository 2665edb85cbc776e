/*
 * Builds and shows the preset menu as a call-out anchored just under the preset bar, and keeps the
 * bar's hover look and the reopen guard in step with it. togglePresetMenu closes an open menu and
 * starts a short guard; otherwise it calls showPresetMenu, which turns the grouped preset list
 * into rows, sizes the call-out from the rows that the folder expansion state leaves visible, and
 * registers the editor as a listener on the call-out. The visibility and deletion callbacks
 * release the bar's hover lock once the call-out no longer shows, and reset the safe pointers of
 * call-outs that are gone.
 */
#include "editor/HalQuorvelAudioProcessorEditor.h"

#include "editor/PresetKeyHelpers.h"
#include "ui/PresetCalloutContent.h"

// The preset menu drops down under "<", the display and ">" as a call-out that draws nothing but
// its content. While it shows, the three buttons keep their hover look so that the bar and the
// menu read as one control; the editor listens to the call-out to learn when to let go of it.

namespace
{
// How long after a close the menu refuses to open again, in milliseconds.
constexpr juce::uint32 reopenGuardMs = 220;
// Menu placement: gap under the bar, the largest list height before the height is capped, and the
// extra height for the insets, all in pixels.
constexpr int menuGapPx = 6;
constexpr int menuMaxListHeightPx = 504;
constexpr int menuInsetsPx = 8;
constexpr int menuFadeInMs = 150;
constexpr int releaseHoverDelayMs = 1;
const char* const userPresetsTitle = "User Presets";
} // namespace

void HalQuorvelAudioProcessorEditor::togglePresetMenu()
{
    if (isShuttingDown)
        return;

    if (auto* callout = presetMenuCallout.getComponent())
    {
        callout->dismiss();
        notePresetMenuClosed();
        return;
    }

    // The click that closed the menu must not open it again at once.
    if (!isPresetMenuReopenBlocked())
        showPresetMenu();
}

// After a close at a counter value of 10000 the menu stays blocked until 10220.
bool HalQuorvelAudioProcessorEditor::isPresetMenuReopenBlocked() const
{
    return juce::Time::getMillisecondCounter() < presetMenuReopenTime;
}

void HalQuorvelAudioProcessorEditor::notePresetMenuClosed()
{
    presetMenuReopenTime = juce::Time::getMillisecondCounter() + reopenGuardMs;
}

void HalQuorvelAudioProcessorEditor::addHeaderRow (const juce::String& title, std::vector<PresetMenuRow>& rows)
{
    // The key of a header row is its title, which is also what expandedFolders is looked up by;
    // the label is shown in upper case.
    rows.push_back ({PresetMenuRow::folderHeader, title, title.toUpperCase(), false, false});
}

void HalQuorvelAudioProcessorEditor::addPresetRow (const PresetListEntry& entry, std::vector<PresetMenuRow>& rows) const
{
    // The row of the active slot's preset is marked by a key match that ignores case.
    const auto isCurrent = entry.key.equalsIgnoreCase (audioProcessor.getSlotPresetKey (getActiveSlot()));
    rows.push_back ({PresetMenuRow::preset, entry.key, entry.displayName, isCurrent, isFactoryPresetKey (entry.key)});
}

void HalQuorvelAudioProcessorEditor::showPresetMenu()
{
    if (isShuttingDown)
        return;

    // The state menu is closed first, so only one call-out is open at a time.
    closeStateMenu();

    if (!presetListScanned)
        scanPresetList();

    const auto groups = buildPresetMenuList();

    // The folders in the order of the browse buttons, then everything of the user's own.
    std::vector<PresetMenuRow> rows;
    rows.reserve (256);

    for (const auto& folder : groups.getOrderedFolderNames())
    {
        addHeaderRow (folder, rows);

        for (const auto& entry : groups.folders.at (folder))
            addPresetRow (entry, rows);
    }

    // The user header is always added, even when there are no user presets under it.
    addHeaderRow (userPresetsTitle, rows);

    for (const auto& entry : groups.getUserFolderEntries())
        addPresetRow (entry, rows);

    for (const auto& entry : groups.unfiled)
        addPresetRow (entry, rows);

    // The separator, save and delete rows always close the menu.
    for (const auto kind : {PresetMenuRow::separator, PresetMenuRow::saveAction, PresetMenuRow::deleteAction})
        rows.push_back ({kind, {}, {}, false, false});

    // The delete row is shown as unavailable while a factory preset is active.
    const auto canDelete = !isFactoryPresetKey (audioProcessor.getSlotPresetKey (getActiveSlot()));

    // Counts the rows the menu will show: a header's expansion state applies to the preset rows
    // after it until the next header, a folder missing from the map counts as expanded, and
    // headers, the separator and the actions always count. Two headers, one collapsed over 5
    // presets and one open over 3, plus the 3 closing rows, give 8.
    auto visible = 0;
    auto expanded = true;

    for (const auto& row : rows)
    {
        if (row.kind == PresetMenuRow::folderHeader)
        {
            const auto found = expandedFolders.find (row.key);
            expanded = found == expandedFolders.end() || found->second;
        }
        else if (row.kind == PresetMenuRow::preset && !expanded)
        {
            continue;
        }

        ++visible;
    }

    const juce::Component::SafePointer<HalQuorvelAudioProcessorEditor> safeEditor (this);

    auto onMenuChoosePreset = [safeEditor] (const juce::String& key)
    {
        if (auto* editor = safeEditor.getComponent())
            editor->loadPresetByKey (key);
    };

    // Save and delete close the menu first, so the dialog they open is not left underneath it.
    auto onMenuSave = [safeEditor]
    {
        if (auto* editor = safeEditor.getComponent())
        {
            if (auto* callout = editor->presetMenuCallout.getComponent())
                callout->dismiss();

            editor->showSavePresetDialog();
        }
    };

    auto onMenuDelete = [safeEditor]
    {
        if (auto* editor = safeEditor.getComponent())
        {
            if (auto* callout = editor->presetMenuCallout.getComponent())
                callout->dismiss();

            editor->deleteCurrentPreset();
        }
    };

    auto content = std::make_unique<HalDialog::PresetCalloutContent> (std::move (rows), std::move (onMenuChoosePreset),
                                                                      std::move (onMenuSave), std::move (onMenuDelete),
                                                                      canDelete, &expandedFolders);
    auto* menuContent = content.get();

    // The lock marks the three buttons as held by the menu, and their hover target is raised to
    // full so they keep their hover look while it is open.
    for (auto* button : {&prevPresetButton, &presetDisplayButton, &nextPresetButton})
        button->getProperties().set ("menuHoverLock", true);

    for (auto* button : {&prevPresetButton, &presetDisplayButton, &nextPresetButton})
        button->setHoverTarget (1.0f);

    const auto barBounds =
        prevPresetButton.getBounds().getUnion (presetDisplayButton.getBounds()).getUnion (nextPresetButton.getBounds());
    const auto width = barBounds.getWidth();
    // The list height is capped at 504 pixels before the insets are added: with a row height of
    // 24, 30 visible rows give min(720, 504) + 8 = 512.
    const auto height =
        juce::jmin (HalDialog::PresetCalloutContent::rowHeight * visible, menuMaxListHeightPx) + menuInsetsPx;
    // With the layout's bar running from x 172 to 506 and the display ending at y 49, the anchor
    // is 334 wide and lies at (172, 55), one pixel tall.
    const juce::Rectangle<int> anchor (prevPresetButton.getX(), presetDisplayButton.getBottom() + menuGapPx, width, 1);

    content->setSize (width, height);

    auto& callout = juce::CallOutBox::launchAsynchronously (std::move (content), anchor, this);

    if (calloutLookAndFeel != nullptr)
        callout.setLookAndFeel (calloutLookAndFeel.get());

    // Without an arrow the box sits flush under the anchor.
    callout.setArrowSize (0.0f);

    const auto* parent = callout.getParentComponent();
    // The anchor is in the editor's coordinates; it is converted when the call-out has another
    // parent, and used as it is when there is none.
    const auto position = parent != nullptr ? parent->getLocalPoint (this, anchor.getTopLeft()) : anchor.getTopLeft();
    const juce::Rectangle<int> menuBounds (position.x, position.y, width, height);

    callout.setBounds (menuBounds);
    menuContent->preferredX = position.x;
    menuContent->preferredY = position.y;
    menuContent->preferredWidth = width;

    // JUCE places a call-out around its target when it opens and again when its content settles;
    // the menu belongs exactly under the bar, so the bounds are put back once it has.
    const juce::Component::SafePointer<juce::CallOutBox> safeCallout (&callout);
    // The SafePointer makes a delayed reapply do nothing once the call-out has been closed and
    // deleted.
    const auto reapplyMenuBounds = [safeCallout, menuBounds]
    {
        if (auto* box = safeCallout.getComponent())
            box->setBounds (menuBounds);
    };

    juce::Timer::callAfterDelay (1, reapplyMenuBounds);
    juce::Timer::callAfterDelay (25, reapplyMenuBounds);

    // Registering the editor as a listener is what makes the visibility and deletion callbacks
    // below run for this call-out.
    callout.addComponentListener (this);
    // Starts fully transparent so that the fade-in runs from nothing.
    callout.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&callout, menuFadeInMs);

    // Kept so that a later toggle or a dialog can dismiss this call-out.
    presetMenuCallout = &callout;
    updateZOrder();
}

//==============================================================================
void HalQuorvelAudioProcessorEditor::releaseMenuHoverLock()
{
    // While the menu still shows, the buttons keep their lock and their hover look.
    if (auto* callout = presetMenuCallout.getComponent())
        if (callout->isShowing())
            return;

    for (auto* button : {&prevPresetButton, &presetDisplayButton, &nextPresetButton})
        button->getProperties().set ("menuHoverLock", false);

    const auto mouse = juce::Desktop::getMousePosition();

    // A button still under the mouse keeps its hover look; only the others fade back.
    for (auto* button : {&prevPresetButton, &presetDisplayButton, &nextPresetButton})
        if (!button->getScreenBounds().contains (mouse))
            button->setHoverTarget (0.0f);
}

void HalQuorvelAudioProcessorEditor::componentVisibilityChanged (juce::Component& component)
{
    // Only call-outs are handled; visibility changes of any other watched component are ignored.
    if (isShuttingDown || dynamic_cast<juce::CallOutBox*> (&component) == nullptr)
        return;

    const juce::Component::SafePointer<HalQuorvelAudioProcessorEditor> safeEditor (this);

    // The release is deferred through a timer, and the SafePointer and shutdown checks are
    // repeated because the editor may be gone or closing by the time it fires.
    juce::Timer::callAfterDelay (releaseHoverDelayMs,
                                 [safeEditor]
                                 {
                                     if (auto* editor = safeEditor.getComponent())
                                         if (!editor->isShuttingDown)
                                             editor->releaseMenuHoverLock();
                                 });
}

void HalQuorvelAudioProcessorEditor::componentBeingDeleted (juce::Component& component)
{
    if (isShuttingDown)
        return;

    // A call-out being deleted is no longer a CallOutBox, so the safe pointer to it already reads
    // as null here, while one to a call-out that lives on does not.
    juce::ignoreUnused (component);

    if (presetMenuCallout.getComponent() == nullptr)
        presetMenuCallout = nullptr;

    if (stateMenuCallout.getComponent() == nullptr)
        stateMenuCallout = nullptr;

    // Runs for each call-out deletion, so the bar is let go even when a menu closes without a
    // visibility change.
    releaseMenuHoverLock();
}
