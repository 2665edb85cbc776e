#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A component that paints itself as a dark panel (the default panel style with 12-pixel
    corners); the editor's floating panels are made of it. */
class InfoPanel : public juce::Component
{
public:
    InfoPanel() = default;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanel)
};
