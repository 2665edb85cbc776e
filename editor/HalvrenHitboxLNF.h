#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look-and-feel of the logo's hit area: never any text, and a dark rounded veil (FF1C1C1C,
    at most 80 % opaque, corner 12) whose strength follows the hit area's hover fade. At rest it
    draws nothing, so the logo of the background picture shows unchanged. Any other button gets
    the full veil while it is highlighted or pressed. */
class HalvrenHitboxLNF : public juce::LookAndFeel_V4
{
public:
    HalvrenHitboxLNF() = default;
    ~HalvrenHitboxLNF() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvrenHitboxLNF)
};
