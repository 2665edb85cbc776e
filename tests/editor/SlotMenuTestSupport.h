#pragma once

#include "EditorTestSupport.h"

#include "editor/HalStateMenu.h"
#include "editor/StateClipboard.h"
#include "state/ParameterStateTree.h"

#include <limits>
#include <vector>

/** Helpers of the slot menu tests: the library's clipboard filled and emptied directly, values
    read out of stored slot states, and flashes counted. */
namespace SlotMenuTestSupport
{
/** Empties the library's clipboard, which outlives every editor and so every test. */
inline void clearClipboard()
{
    auto& clipboard = stateClipboard();
    const juce::ScopedLock lock (clipboard.lock);
    clipboard.stateBlock.reset();
    clipboard.presetKey = {};
    clipboard.dirty = false;
    clipboard.baselineValid = false;
    clipboard.baseline.clear();
}

inline void fillClipboard (const juce::MemoryBlock& block, const juce::String& key, bool dirty = false)
{
    auto& clipboard = stateClipboard();
    const juce::ScopedLock lock (clipboard.lock);
    clipboard.stateBlock = block;
    clipboard.presetKey = key;
    clipboard.dirty = dirty;
    clipboard.baselineValid = true;
    clipboard.baseline.assign (19, 0.5f);
}

inline juce::MemoryBlock clipboardBlock()
{
    auto& clipboard = stateClipboard();
    const juce::ScopedLock lock (clipboard.lock);
    return clipboard.stateBlock;
}

/** A parameter's real value inside a state block. */
inline float realValueIn (const juce::MemoryBlock& block, const juce::String& id)
{
    const auto tree = StateTree::parseBlock (block);

    for (const auto& child : tree)
        if (child.getProperty ("id").toString() == id)
            return (float) child.getProperty ("value");

    return std::numeric_limits<float>::quiet_NaN();
}

inline float storedValue (HalQuorvelAudioProcessor& processor, int slot, const juce::String& id)
{
    juce::MemoryBlock block;

    if (!processor.getSlotState (slot, block))
        return std::numeric_limits<float>::quiet_NaN();

    return realValueIn (block, id);
}

/** Counts the flashes an overlay shows by driving its timer tick by tick until it stops. */
inline std::vector<float> flashPeaks (EphemeralOverlay& overlay)
{
    std::vector<float> peaks;
    auto rising = true;
    auto previous = overlay.getAlpha();

    for (int tick = 0; tick < 1000 && overlay.isTimerRunning(); ++tick)
    {
        overlay.timerCallback();
        const auto alpha = overlay.getAlpha();

        if (rising && alpha < previous)
            peaks.push_back (previous);

        rising = alpha >= previous;
        previous = alpha;
    }

    return peaks;
}
} // namespace SlotMenuTestSupport

/** The editor with its slot menu: opened as a right click opens it, its rows clicked as a user
    clicks them, the message loop run so that JUCE dismisses and deletes callouts as it would. */
class SlotMenuTest : public EditorTest
{
protected:
    using Editor = HalQuorvelAudioProcessorEditor;

    void SetUp() override
    {
        EditorTest::SetUp();
        SlotMenuTestSupport::clearClipboard();
    }

    void TearDown() override
    {
        if (editor != nullptr)
            editor->closeStateMenu();

        UiTestSupport::runMessageLoop (30);
        EditorTest::TearDown();
        UiTestSupport::runMessageLoop (30);
    }

    BarButton& slotButton (Editor& e, int slot) { return slot == 0 ? e.slotAButton : e.slotBButton; }

    HalStateMenu* openMenu (int slot) { return openMenu (*editor, slot); }

    static HalStateMenu* menuOf (Editor& e)
    {
        auto* callout = e.stateMenuCallout.getComponent();
        return callout != nullptr && callout->getNumChildComponents() > 0
                   ? dynamic_cast<HalStateMenu*> (callout->getChildComponent (0))
                   : nullptr;
    }

    HalStateMenu* openMenu (Editor& e, int slot)
    {
        e.showStateMenu (slot, &slotButton (e, juce::jlimit (0, 1, slot)));
        return menuOf (e);
    }

    /** Clicks a row the way a mouse click arrives, then lets JUCE dismiss and delete the menu. */
    static void clickRow (BarButton& row)
    {
        row.triggerClick();
        UiTestSupport::runMessageLoop (40);
    }

    static int visibleCallouts (Editor& e)
    {
        int count = 0;

        for (auto* child : e.getChildren())
            if (dynamic_cast<juce::CallOutBox*> (child) != nullptr && child->isVisible())
                ++count;

        return count;
    }

    void switchTo (int slot)
    {
        editor->buttonClicked (&slotButton (*editor, slot));
        ASSERT_EQ (editor->getActiveSlot(), slot);
    }

    /** Lets the inactive slot hold a state of its own, as the host's first preparation does. */
    void seedInactiveSlot() { processor->prepareToPlay (48000.0, 256); }
};
