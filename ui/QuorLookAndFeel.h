#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

/** The look-and-feel of the editor's rotary knobs: a knob is one of the embedded knob pictures,
    chosen by the slider's "knob_type" property ("pink", "red", "orange", "green", "yellow", "blue",
    "black" or "white"), turned to the slider's value and fitted into the knob's own bounds. A knob
    without a known key, or whose picture could not be decoded, is drawn as JUCE's stock V4 rotary
    slider. Typeface requests are answered by the embedded typefaces.

    The look-and-feel must outlive every knob that uses it.
*/
class QuorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    QuorLookAndFeel();
    ~QuorLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

protected:
    /** Knob picture per colour key, decoded once by the constructor; a picture that could not be
        decoded is a null image. */
    std::map<juce::String, juce::Image> knobImages;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorLookAndFeel)
};
