#pragma once

#include "ui/BarButton.h"

#include <functional>

/** The small menu of one A/B slot, shown in a callout under the slot's button: a title row that
    copies the slot into the other one ("Copy A to B" or "Copy B to A"), "Copy state", "Paste state"
    (enabled only when the clipboard holds something to paste) and "Reset to default".

    The rows are grey bars stacked into one rounded block. A click runs the row's action first, so
    a flash or refresh happens while the menu still shows, and then dismisses the callout around
    the menu. The menu itself paints nothing.
*/
class HalStateMenu : public juce::Component
{
public:
    HalStateMenu (const juce::String& title, bool pasteEnabled, std::function<void()> onCopyToOther,
                  std::function<void()> onCopyState, std::function<void()> onPasteState, std::function<void()> onReset);
    ~HalStateMenu() override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    static constexpr int menuWidth = 160;
    static constexpr int menuHeight = 128;
    static constexpr int rowHeight = 32;

    BarButton titleRow, copyStateRow, pasteStateRow, resetRow;

private:
    void styleRow (BarButton& row, bool roundTopLeft, bool roundTopRight, bool roundBottomLeft, bool roundBottomRight);
    void setRowAction (BarButton& row, std::function<void()> action);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalStateMenu)
};
