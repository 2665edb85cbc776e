#pragma once

#include "ui/HoverListBox.h"
#include "ui/PresetMenuRow.h"

#include <functional>
#include <map>
#include <vector>

namespace HalDialog
{
/** The preset menu's content, shown in a call-out under the preset display: a painted panel with a
    list of folder headers (a click folds or unfolds the folder's presets), presets (the current one
    ticked and filled dark), separators and the "Save Preset" and "Delete Current Preset" actions.
    Choosing a preset or an action dismisses the enclosing call-out.

    Which folders are expanded lives in a map that the editor lends, so that folders stay as the
    user left them from one opening to the next; a folder missing from the map counts as expanded
    and is entered as such. Without a lent map the content keeps its own.

    The content sizes itself to its rows (at most 18 show; more scroll) and resizes the enclosing
    call-out with it.
*/
class PresetCalloutContent : public juce::Component, public juce::ListBoxModel
{
public:
    using FolderStateMap = std::map<juce::String, bool>;

    PresetCalloutContent (std::vector<PresetMenuRow> rows, std::function<void (const juce::String&)> onChoosePreset,
                          std::function<void()> onSave, std::function<void()> onDelete, bool canDelete,
                          FolderStateMap* expandedFolders);
    ~PresetCalloutContent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;

    /** The folder's state in the map; true when it is not there. */
    bool isFolderExpanded (const PresetMenuRow& header) const;
    /** Folds or unfolds the folder and scrolls its header to the top. */
    void toggleFolder (const PresetMenuRow& header);
    /** Fills visibleRows from allRows, leaving out the presets of folded folders. */
    void rebuildVisibleRows();
    /** Sizes the content (and the enclosing call-out) to the visible rows. */
    void updateSize();

    static void drawTickMark (juce::Graphics& g, juce::Rectangle<float> area);
    static void drawFolderIcon (juce::Graphics& g, juce::Rectangle<float> area, float opacity);

    static constexpr int rowHeight = 28;
    static constexpr int maxRowsShown = 18;
    static constexpr int listInset = 4;

    std::vector<PresetMenuRow> visibleRows;
    std::vector<PresetMenuRow> allRows;
    FolderStateMap* expandedFolders = nullptr;
    FolderStateMap ownExpandedFolders;
    std::function<void (const juce::String&)> onChoosePreset;
    std::function<void()> onSave, onDelete;
    bool canDelete = false;
    /** Top-left that updateSize gives the enclosing call-out; -1 when unset. */
    int preferredX = -1, preferredY = -1;
    /** Width that updateSize uses instead of the current width; 0 when unset. */
    int preferredWidth = 0;
    /** The current preset was selected on opening; the first layout scrolls it into view. */
    bool scrollToCurrentPending = false;
    /** Folder whose header the next rebuild scrolls to the top. */
    juce::String scrollTargetFolder;
    bool scrollTargetPending = false;
    HoverListBox listBox;

private:
    int findFirstCurrentPreset() const;
    void dismissCallout();
    void paintRowBackground (juce::Graphics& g, const PresetMenuRow& row, int rowNumber, int width, int height,
                             bool rowIsSelected) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCalloutContent)
};
} // namespace HalDialog
