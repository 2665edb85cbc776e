#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's base look-and-feel: JUCE's V4 look with every typeface request answered by the
    embedded typefaces, so that fonts which JUCE components make by name come out in Montserrat or
    Jost too. The dialog and callout look-and-feels derive from it.
*/
class HalGlobalLNF : public juce::LookAndFeel_V4
{
public:
    HalGlobalLNF() = default;

    /** The embedded typeface that fits the font's name, or Montserrat Medium. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalGlobalLNF)
};
