/*
 * Shows the preset menu as a list inside a painted panel and hides the presets of folded folders.
 * Every row lives in allRows, and rebuildVisibleRows is the one place that recomputes the shown
 * copy in visibleRows, reading the expanded-folder map that is either lent or owned. After
 * recomputing, it refreshes the list box, resizes the content and its call-out, and restores or
 * retargets the scroll position. A click on a header folds or unfolds that folder and leaves the
 * call-out open; presets and the two actions run their callbacks and then dismiss it. On opening,
 * the first current preset is selected, and scrolling to it waits for the first layout.
 */
#include "ui/PresetCalloutContent.h"

#include "ui/EmbeddedTypefaces.h"
#include "ui/PanelPainting.h"

#include <optional>

namespace HalDialog
{
namespace
{
constexpr float panelCornerRadius = 12.0f;
constexpr float rowCornerSize = 12.0f;
constexpr float rowFontHeight = 17.0f;
constexpr float headerFontHeight = 18.0f;

const juce::Colour currentRowColour{0xFF1C1C1C};
const juce::Colour hoverRowColour{0xD98E8E8E};
const juce::Colour disabledTextColour{0xFF1C1C1C};

/** Keeps the call-out at the given bounds: JUCE moves a call-out when its content changes size, so
    the bounds are put back once the content has settled. */
void holdCalloutBounds (juce::CallOutBox& callout, juce::Rectangle<int> bounds)
{
    // Applies the bounds at once; the two timed calls below apply them again at 1 ms and 25 ms.
    callout.setBounds (bounds);

    const juce::Component::SafePointer<juce::CallOutBox> safeCallout (&callout);

    for (const auto delayMs : {1, 25})
        juce::Timer::callAfterDelay (delayMs,
                                     [safeCallout, bounds]
                                     {
                                         // The SafePointer is null if the call-out was deleted
                                         // before the timer fired, and then nothing is done.
                                         if (auto* box = safeCallout.getComponent())
                                             box->setBounds (bounds);
                                     });
}
} // namespace

PresetCalloutContent::PresetCalloutContent (std::vector<PresetMenuRow> rows,
                                            std::function<void (const juce::String&)> choosePreset,
                                            std::function<void()> save, std::function<void()> deleteCurrent,
                                            bool deletionAllowed, FolderStateMap* lentFolderStates) :
    visibleRows (std::move (rows)),
    expandedFolders (lentFolderStates != nullptr ? lentFolderStates : &ownExpandedFolders),
    onChoosePreset (std::move (choosePreset)), onSave (std::move (save)), onDelete (std::move (deleteCurrent)),
    canDelete (deletionAllowed), listBox ("PresetList", this)
{
    // The list box is constructed with this object as its model, so it gets rows and painting from
    // the overrides below.
    listBox.addRowMouseListener();

    setOpaque (false);
    addAndMakeVisible (listBox);
    listBox.setMultipleSelectionEnabled (false);
    listBox.setRowHeight (rowHeight);
    listBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    listBox.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    listBox.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x80FFFFFF));
    listBox.getVerticalScrollBar().setColour (juce::ScrollBar::trackColourId, juce::Colour (0xFF383838));

    // allRows keeps the full list; visibleRows is only ever rebuilt from it.
    allRows = visibleRows;

    // Only headers missing from the map are entered, as expanded. A lent map therefore keeps the
    // user's earlier choices and learns new folders.
    for (const auto& row : allRows)
        if (row.kind == PresetMenuRow::folderHeader && expandedFolders->count (row.getFolderName()) == 0)
            (*expandedFolders)[row.getFolderName()] = true;

    // Still outside any call-out at this point, so updateSize only sizes the content itself.
    rebuildVisibleRows();

    // The search runs over the rebuilt visible rows, so a current preset inside a folded folder
    // gives -1 and nothing is selected.
    const auto current = findFirstCurrentPreset();

    if (current >= 0)
    {
        listBox.selectRow (current, true);
        // The list box has no size yet; resized does the scrolling once it has one.
        scrollToCurrentPending = true;
    }

    setWantsKeyboardFocus (true);
}

PresetCalloutContent::~PresetCalloutContent() = default;

bool PresetCalloutContent::isFolderExpanded (const PresetMenuRow& header) const
{
    const auto found = expandedFolders->find (header.getFolderName());
    // A folder that is absent from the map counts as expanded.
    return found == expandedFolders->end() || found->second;
}

void PresetCalloutContent::toggleFolder (const PresetMenuRow& header)
{
    const auto folder = header.getFolderName();
    (*expandedFolders)[folder] = !isFolderExpanded (header);
    // The target is consumed and cleared by the rebuild below.
    scrollTargetFolder = folder;
    scrollTargetPending = true;
    rebuildVisibleRows();
}

void PresetCalloutContent::rebuildVisibleRows()
{
    auto& viewport = *listBox.getViewport();
    // Saved first, because updateContent and updateSize can move the viewport.
    const auto rememberedPosition = viewport.getViewPosition();

    visibleRows.clear();
    // Starts as true, so presets that come before any header are always shown.
    auto folderExpanded = true;

    for (const auto& row : allRows)
    {
        // Each header sets the state for the presets that follow it. Only rows of the preset kind
        // are skipped; separators and actions always stay. Example: header A (folded), P1, P2,
        // separator, save gives header A, separator, save.
        if (row.kind == PresetMenuRow::folderHeader)
            folderExpanded = isFolderExpanded (row);
        else if (row.kind == PresetMenuRow::preset && !folderExpanded)
            continue;

        visibleRows.push_back (row);
    }

    listBox.updateContent();
    updateSize();

    auto newPosition = rememberedPosition;

    if (scrollTargetPending && scrollTargetFolder.isNotEmpty())
    {
        for (size_t i = 0; i < visibleRows.size(); ++i)
        {
            const auto& row = visibleRows[i];

            if (row.kind == PresetMenuRow::folderHeader && row.getFolderName() == scrollTargetFolder)
            {
                // The header's index times the row height puts it at the top. For example, index 5
                // gives y = 140. If the folder is not found, the remembered position is kept.
                newPosition = {rememberedPosition.x, (int) i * rowHeight};
                break;
            }
        }
    }

    viewport.setViewPosition (newPosition);
    // The flag is cleared whether or not the header was found.
    scrollTargetPending = false;
    // Row indices have changed, so any old selection would point at a different row.
    listBox.deselectAllRows();
    repaint();
}

void PresetCalloutContent::updateSize()
{
    // Example: 25 visible rows show 18, giving a height of 28 × 18 + 8 = 512; 3 rows give 92.
    const auto numShown = juce::jmin (maxRowsShown, (int) visibleRows.size());
    const auto height = rowHeight * numShown + 2 * listInset;
    // When preferredWidth is 0, the current width is kept.
    const auto width = preferredWidth > 0 ? preferredWidth : getWidth();
    auto* callout = findParentComponentOfClass<juce::CallOutBox>();

    // Not yet inside a call-out, as during construction, so only the content resizes.
    if (callout == nullptr)
    {
        if (getWidth() != width || getHeight() != height)
            setSize (width, height);

        return;
    }

    auto position = callout->getPosition();

    // The preferred top-left is used only when both coordinates are set; otherwise the call-out
    // stays where it is.
    if (preferredX >= 0 && preferredY >= 0)
        position = {preferredX, preferredY};

    if (getWidth() != width || getHeight() != height)
        setSize (width, height);

    // The call-out gets exactly the content's size at the chosen position.
    holdCalloutBounds (*callout, {position.x, position.y, width, height});
}

void PresetCalloutContent::resized()
{
    // The list box is inset by listInset on each side, and neither size goes below 0.
    listBox.setBounds (listInset, listInset, juce::jmax (0, getWidth() - 2 * listInset),
                       juce::jmax (0, getHeight() - 2 * listInset));

    // This is a one-shot step: only the first layout after opening with a current preset scrolls.
    if (!scrollToCurrentPending)
        return;

    scrollToCurrentPending = false;
    const auto current = findFirstCurrentPreset();

    if (current < 0)
        return;

    listBox.selectRow (current, true);
    auto& viewport = *listBox.getViewport();
    // Leaves one row above the current one. For example, index 7 scrolls to y = 6 × 28 = 168, and
    // index 0 scrolls to 0.
    viewport.setViewPosition (viewport.getViewPositionX(), juce::jmax (0, current - 1) * rowHeight);
}

void PresetCalloutContent::paint (juce::Graphics& g)
{
    // The style is rebuilt on each paint, with the tighter corner radius of this panel.
    auto style = makeCalloutPanelStyle (getPanelGreyColour());
    style.cornerRadius = panelCornerRadius;
    paintPanel (g, getLocalBounds().toFloat(), style);
}

int PresetCalloutContent::getNumRows() { return (int) visibleRows.size(); }

void PresetCalloutContent::paintRowBackground (juce::Graphics& g, const PresetMenuRow& row, int rowNumber, int width,
                                               int height, bool rowIsSelected) const
{
    // The hover state comes from HoverListBox, not from ListBox selection.
    const auto hovered = rowNumber == listBox.hoveredRow;
    std::optional<juce::Colour> fill;

    switch (row.kind)
    {
        // A preset's dark fill follows isCurrent rather than selection. The actions use selection
        // instead, and delete only when it is allowed. Headers and separators fall to the default
        // case and are never filled.
        case PresetMenuRow::preset:
            if (row.isCurrent)
                fill = currentRowColour;
            else if (hovered)
                fill = hoverRowColour;
            break;

        case PresetMenuRow::saveAction:
            if (rowIsSelected)
                fill = currentRowColour;
            else if (hovered)
                fill = hoverRowColour;
            break;

        case PresetMenuRow::deleteAction:
            if (rowIsSelected && canDelete)
                fill = currentRowColour;
            else if (hovered)
                fill = hoverRowColour;
            break;

        default:
            break;
    }

    if (!fill.has_value())
        return;

    g.setColour (*fill);
    // Insets the fill 4 px at the sides and 2 px at the top and bottom. For example, a 300 × 28
    // row fills 292 × 24 at (4, 2).
    g.fillRoundedRectangle (4.0f, 2.0f, (float) juce::jmax (0, width - 8), (float) juce::jmax (0, height - 4),
                            rowCornerSize);
}

void PresetCalloutContent::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height,
                                             bool rowIsSelected)
{
    // Guards against row numbers beyond the current visible rows, which change on each rebuild.
    if (!juce::isPositiveAndBelow (rowNumber, (int) visibleRows.size()))
        return;

    const auto& row = visibleRows[(size_t) rowNumber];
    paintRowBackground (g, row, rowNumber, width, height, rowIsSelected);

    // Keeps 20 px of the row width free of text.
    const auto textWidth = juce::jmax (0, width - 20);
    const auto rowH = juce::jmax (0, height);
    const auto drawRowText = [&] (const juce::String& text, juce::Rectangle<int> area, juce::Colour colour)
    {
        g.setColour (colour);
        g.setFont (getMontserratMediumFontWithFallback (rowFontHeight));
        g.drawText (text, area, juce::Justification::centredLeft, true);
    };

    switch (row.kind)
    {
        case PresetMenuRow::folderHeader:
        {
            g.setColour (juce::Colours::white);
            g.setFont (getMontserratBoldFont (headerFontHeight));
            // Leaves 26 px for the folder icon. For example, a width of 300 gives textWidth 280,
            // text from x 10 to 264, and the icon at x 270.
            g.drawText (row.label, 10, 0, textWidth - juce::jmin (textWidth, 26), rowH,
                        juce::Justification::centredLeft, true);
            // The icon is dimmed to 0.45 opacity while the folder is folded.
            drawFolderIcon (g, {(float) (textWidth - 10), 6.0f, 20.0f, (float) juce::jmax (0, height - 12)},
                            isFolderExpanded (row) ? 0.9f : 0.45f);
            break;
        }

        case PresetMenuRow::preset:
            if (row.isCurrent)
            {
                // The tick takes at most 16 px, and the label moves right past it; with tickSpace
                // 16 the text starts at x 26. Other presets pad the label with seven spaces
                // instead.
                const auto tickSpace = juce::jmin (16, textWidth);
                drawTickMark (
                    g, {12.0f, 6.0f, (float) juce::jmax (0, tickSpace - 4), (float) juce::jmax (0, height - 12)});
                drawRowText ("  " + row.label, {tickSpace + 10, 0, textWidth - tickSpace, rowH}, juce::Colours::white);
            }
            else
            {
                drawRowText ("       " + row.label, {10, 0, textWidth, rowH}, juce::Colours::white);
            }
            break;

        case PresetMenuRow::separator:
            g.setColour (juce::Colour (0xFF000000));
            // Draws a line across the middle of the row, 8 px in from each side.
            g.drawHorizontalLine (height / 2, 8.0f, (float) (width - 8));
            break;

        case PresetMenuRow::saveAction:
            drawRowText ("Save Preset", {10, 0, textWidth, rowH}, juce::Colours::white);
            break;

        case PresetMenuRow::deleteAction:
            // When deletion is not allowed, the text is drawn in disabledTextColour.
            drawRowText ("Delete Current Preset", {10, 0, textWidth, rowH},
                         canDelete ? juce::Colours::white : disabledTextColour);
            break;

        default:
            break;
    }
}

void PresetCalloutContent::listBoxItemClicked (int rowNumber, const juce::MouseEvent&)
{
    if (!juce::isPositiveAndBelow (rowNumber, (int) visibleRows.size()))
        return;

    // A copy: toggling a folder rebuilds visibleRows.
    const auto row = visibleRows[(size_t) rowNumber];
    // Callbacks may delete this component; the check at the end then skips the dismissal.
    const juce::Component::SafePointer<PresetCalloutContent> self (this);

    switch (row.kind)
    {
        case PresetMenuRow::folderHeader:
            // Returns without dismissing, so the call-out stays open after a fold.
            toggleFolder (row);
            listBox.deselectAllRows();
            return;

        case PresetMenuRow::preset:
            // Selects the row before the callback, which receives the preset's key.
            listBox.selectRow (rowNumber, true);

            if (juce::isPositiveAndBelow (rowNumber, (int) visibleRows.size()) && onChoosePreset != nullptr)
                onChoosePreset (visibleRows[(size_t) rowNumber].key);
            break;

        case PresetMenuRow::saveAction:
            if (onSave != nullptr)
                onSave();
            break;

        case PresetMenuRow::deleteAction:
            // When deletion is not allowed, no callback runs, but the break still dismisses the
            // call-out.
            if (canDelete && onDelete != nullptr)
                onDelete();
            break;

        // Separators and unknown kinds only clear the selection and leave the call-out open.
        default:
            listBox.deselectAllRows();
            return;
    }

    if (self != nullptr)
        dismissCallout();
}

void PresetCalloutContent::dismissCallout()
{
    // Does nothing when the content is not inside a call-out.
    if (auto* callout = findParentComponentOfClass<juce::CallOutBox>())
        callout->dismiss();
}

int PresetCalloutContent::findFirstCurrentPreset() const
{
    // Returns an index into visibleRows, not into allRows.
    for (size_t i = 0; i < visibleRows.size(); ++i)
        if (visibleRows[i].kind == PresetMenuRow::preset && visibleRows[i].isCurrent)
            return (int) i;

    return -1;
}

void PresetCalloutContent::drawTickMark (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    juce::Path tick;
    // The three points of the tick are fractions of the area, so it scales with the row.
    tick.startNewSubPath (x + 0.15f * w, y + 0.55f * h);
    tick.lineTo (x + 0.4f * w, y + 0.8f * h);
    tick.lineTo (x + 0.85f * w, y + 0.2f * h);

    g.setColour (juce::Colours::white);
    g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void PresetCalloutContent::drawFolderIcon (juce::Graphics& g, juce::Rectangle<float> area, float opacity)
{
    // The icon is drawn in a centred square sized by the smaller side. For example, a 20 × 16 area
    // gives s = 16 and a corner radius of 2.88, which is under the 3 px cap.
    const auto s = juce::jmin (area.getWidth(), area.getHeight());
    const auto square = area.withSizeKeepingCentre (s, s);
    const auto left = square.getX(), top = square.getY();
    const auto r = juce::jmin (0.18f * s, 3.0f);
    const auto bodyTop = top + 0.33f * s;
    // The tab rises above the body between 10% and 75% of the width.
    const auto tabTop = top + 0.18f * s;

    juce::Path folder;
    folder.startNewSubPath (left + r, bodyTop);
    folder.lineTo (left + 0.1f * s, bodyTop);
    folder.lineTo (left + 0.2f * s, tabTop);
    folder.lineTo (left + 0.65f * s, tabTop);
    folder.lineTo (left + 0.75f * s, bodyTop);
    folder.lineTo (left + s - r, bodyTop);
    folder.quadraticTo (left + s, bodyTop, left + s, bodyTop + r);
    folder.lineTo (left + s, top + s - r);
    folder.quadraticTo (left + s, top + s, left + s - r, top + s);
    folder.lineTo (left + r, top + s);
    folder.quadraticTo (left, top + s, left, top + s - r);
    folder.lineTo (left, bodyTop + r);
    folder.quadraticTo (left, bodyTop, left + r, bodyTop);

    // Maps opacity to 0..255; for example, 0.45 gives 115.
    const auto alpha = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (opacity * 255.0f));
    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.strokePath (folder, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace HalDialog
