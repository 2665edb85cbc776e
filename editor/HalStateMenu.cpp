/*
 * Builds one A/B slot's menu from four rows, styles them into a single grey block and wires each
 * row's click to its action followed by dismissing the surrounding callout. The constructor styles
 * and adds each row before attaching its action, and disables the paste row when there is nothing
 * to paste. resized stacks the rows from the top at rowHeight each, so the block fits menuHeight
 * exactly, and shortens or hides the last rows when the menu is smaller.
 */
#include "editor/HalStateMenu.h"

#include "ui/EmbeddedTypefaces.h"

namespace
{
constexpr float rowFontHeight = 18.0f;
constexpr int rowTextPaddingPx = 16;
constexpr float rowCornerRadius = 12.0f;
} // namespace

// The title row runs the copy-to-other action. The paste row is disabled when pasteEnabled is
// false, so its action cannot be reached by a click.
HalStateMenu::HalStateMenu (const juce::String& title, bool pasteEnabled, std::function<void()> onCopyToOther,
                            std::function<void()> onCopyState, std::function<void()> onPasteState,
                            std::function<void()> onReset) :
    titleRow (title, getMontserratMediumFont (rowFontHeight)),
    copyStateRow ("Copy state", getMontserratMediumFont (rowFontHeight)),
    pasteStateRow ("Paste state", getMontserratMediumFont (rowFontHeight)),
    resetRow ("Reset to default", getMontserratMediumFont (rowFontHeight))
{
    setOpaque (false);

    // The title row takes both top corners and the reset row both bottom corners; the two middle
    // rows stay square.
    styleRow (titleRow, true, true, false, false);
    styleRow (copyStateRow, false, false, false, false);
    styleRow (pasteStateRow, false, false, false, false);
    styleRow (resetRow, false, false, true, true);

    // An empty action is allowed: the click then only dismisses the callout.
    setRowAction (titleRow, std::move (onCopyToOther));
    setRowAction (copyStateRow, std::move (onCopyState));
    setRowAction (pasteStateRow, std::move (onPasteState));
    setRowAction (resetRow, std::move (onReset));

    pasteStateRow.setEnabled (pasteEnabled);
}

HalStateMenu::~HalStateMenu() = default;

void HalStateMenu::styleRow (BarButton& row, bool roundTopLeft, bool roundTopRight, bool roundBottomLeft,
                             bool roundBottomRight)
{
    addAndMakeVisible (row);

    row.setDarkOutline (false);
    row.lightText = true;
    row.repaint();
    row.textJustification = juce::Justification::centredLeft;
    row.repaint();
    row.textPadding = rowTextPaddingPx;
    row.repaint();
    row.greyStyle = true;
    row.repaint();
    row.setCornerRadius (rowCornerRadius);

    // The rows read as one block: only its outer corners are rounded.
    row.roundTopLeft = roundTopLeft;
    row.roundTopRight = roundTopRight;
    row.roundBottomLeft = roundBottomLeft;
    row.roundBottomRight = roundBottomRight;
    row.repaint();
}

void HalStateMenu::setRowAction (BarButton& row, std::function<void()> action)
{
    // The menu is watched through a SafePointer rather than a raw this, so the check after the
    // action can tell whether the menu still exists.
    row.onClick = [menu = juce::Component::SafePointer<HalStateMenu> (this), action = std::move (action)]
    {
        if (action)
            action();

        // The action may have let the callout go already (the editor closing, say).
        if (menu == nullptr)
            return;

        // The callout is found by walking up the parents; outside a CallOutBox nothing is
        // dismissed.
        if (auto* callout = menu->findParentComponentOfClass<juce::CallOutBox>())
            callout->dismiss();
    };
}

void HalStateMenu::resized()
{
    const auto width = getWidth();
    auto top = 0;

    for (auto* row : {&titleRow, &copyStateRow, &pasteStateRow, &resetRow})
    {
        // Each row gets rowHeight or whatever height is left, never below 0. At 128 high the rows
        // start at 0, 32, 64 and 96; at 80 high the third row gets 16 and the fourth 0.
        const auto height = juce::jmax (0, juce::jmin (rowHeight, getHeight() - top));
        row->setBounds (0, top, width, height);
        top += height;
    }
}

// Combined with setOpaque (false), whatever lies behind the menu shows around the rounded corners.
void HalStateMenu::paint (juce::Graphics&) {}
