#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The program's text button: a rounded bar that paints itself (no look-and-feel) in one of three
    styles, fades a hover highlight over 150 ms, can cross-fade from its old text to a new one over
    150 ms, reports right clicks apart from clicks, never consumes keys, and can act as the preset
    display (name shortened to fit, a star when the preset is modified).

    Styles: solid (solidStyle; its own colours, optionally blending towards a hover colour), grey
    (greyStyle; dark grey brightening on hover) and plain (neither; panel grey with a white outline
    fading in on hover).

    Component properties read: "hoverARGB" (hover colour of the solid style), "menuHoverLock"
    (keep the hover on when the mouse leaves), "isPresetDisplay", "presetName" and "presetDirty".
*/
class BarButton : public juce::Button, public juce::Timer
{
public:
    BarButton (const juce::String& buttonText, const juce::Font& buttonFont);
    ~BarButton() override;

    /** Sets the text at once, ending any cross-fade. */
    void setText (const juce::String& newText);

    /** Cross-fades from the text showing now to newText over 150 ms; does nothing when newText is
        already showing and no cross-fade runs. */
    void setTextAnimated (const juce::String& newText);

    /** Lights the text in the grey and plain styles. */
    void setActive (bool shouldBeActive);

    /** Fades the hover level from where it is to target (limited to 0..1) over 150 ms. */
    void setHoverTarget (float target);

    /** Sets the corner radius and rounds all four corners when it is above 0. */
    void setCornerRadius (float radius);

    void setDarkOutline (bool shouldDrawDarkOutline);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    /** Never handles a key: keys always pass on to the parent (the editor's shortcuts). */
    bool keyPressed (const juce::KeyPress& key) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void timerCallback() override;

    /** Width of text laid out as one line, white space included, rounded up to a whole pixel. */
    static int measureTextWidth (const juce::Font& textFont, const juce::String& text);

    /** text when it fits into maxWidth pixels, else its longest start that fits with "..."
        appended; "..." when not even that fits, empty for empty text or no room. */
    static juce::String fitTextWithEllipsis (const juce::Font& textFont, const juce::String& text, int maxWidth);

    //==============================================================================
    /** Called on a right-button press; right clicks never click or toggle the button. */
    std::function<void (const juce::MouseEvent&)> onRightClick;

    juce::Font font;
    bool active = false;
    bool darkOutline = false;
    bool lightText = false;
    float cornerRadius = 12.0f;
    bool roundTopLeft = true, roundTopRight = true, roundBottomLeft = true, roundBottomRight = true;
    bool solidStyle = false;
    bool greyStyle = false;
    /** Solid style: blend towards the hover colour even without the "hoverARGB" property. */
    bool alwaysHoverBlend = false;
    bool useCustomColours = false;
    juce::Colour customBaseColour{0x00000000};
    juce::Colour customTextColour{0x00000000};

    /** The running press is a right click, swallowed. */
    bool rightClickDown = false;
    float hoverProgress = 0.0f;
    float hoverStart = 0.0f;
    float hoverTarget = 0.0f;
    juce::uint32 hoverStartMs = 0;
    juce::String previousText;
    float textFadeProgress = 1.0f;
    juce::uint32 textFadeStartMs = 0;
    bool textFading = false;
    juce::Justification textJustification{juce::Justification::centred};
    /** Pixels kept free at the left and at the right of the text. */
    int textPadding = 0;

private:
    juce::Path makeBodyPath (juce::Rectangle<float> area, float radius) const;
    bool hasRoundedCorners (float radius) const;
    void paintPresetDisplayText (juce::Graphics& g, juce::Rectangle<int> textArea, juce::Colour textColour);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarButton)
};
