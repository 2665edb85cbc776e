#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look-and-feel of the logo's hit area: never any text, and at rest no background, so the
    logo of the background picture shows unchanged. */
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
