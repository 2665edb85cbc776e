#include "ui/dialogs/DialogParts.h"

#include "ui/EmbeddedTypefaces.h"

#include <cmath>

namespace HalDialog
{
namespace
{
const juce::Colour lightTextColour{0xFFF2F0E9};

void setUpLabel (juce::Component& content, juce::Label& label, const juce::String& text, const juce::Font& font,
                 juce::Colour colour, juce::Justification justification)
{
    content.addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
}
} // namespace

int getTextWidth (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return (int) std::ceil (glyphs.getBoundingBox (0, -1, false).getWidth());
}

const juce::String& getHeaderText()
{
    static const juce::String text ("Halvren  |");
    return text;
}

void addDialogLabels (juce::Component& content, juce::Label& headerLabel, juce::Label& titleLabel,
                      juce::Label& messageLabel, const juce::String& title, const juce::String& message)
{
    setUpLabel (content, headerLabel, getHeaderText(), getMontserratBoldFont (dialogFontHeight), lightTextColour,
                juce::Justification::centredLeft);

    // The header label is exactly as wide as its text: JUCE's default side insets would squeeze it.
    // The title keeps the same distance from the bar as the name before it.
    headerLabel.setBorderSize ({1, 0, 1, 0});
    titleLabel.setBorderSize ({1, BarButton::measureTextWidth (headerLabel.getFont(), "  "), 1, 5});
    setUpLabel (content, titleLabel, title, getMontserratMediumFont (dialogFontHeight), lightTextColour,
                juce::Justification::centredLeft);
    setUpLabel (content, messageLabel, message, getMontserratMediumFont (dialogFontHeight), juce::Colours::white,
                juce::Justification::centred);
}

void addDialogButton (juce::Component& content, BarButton& button, const juce::String& text)
{
    content.addAndMakeVisible (button);
    button.setText (text.toUpperCase());
    button.darkOutline = false;
    button.lightText = true;
    button.solidStyle = true;
    button.cornerRadius = 12.0f;
    button.roundTopLeft = button.roundTopRight = button.roundBottomLeft = button.roundBottomRight = true;
    button.alwaysHoverBlend = true;
    button.setSize (dialogButtonWidth, dialogButtonHeight);

    // A dialog button shows no focus, so it never takes it: Return and Escape then always mean
    // confirm and cancel, whatever was clicked or pressed before.
    button.setWantsKeyboardFocus (false);
    button.setMouseClickGrabsKeyboardFocus (false);
    button.repaint();
}

void layoutHeaderRow (juce::Label& headerLabel, juce::Label& titleLabel, int contentWidth, int headerHeight)
{
    const auto innerWidth = juce::jmax (0, contentWidth - 24);
    const auto labelHeight = juce::jmax (0, headerHeight - 12);
    const auto headerWidth =
        juce::jmin (getTextWidth (headerLabel.getText(), getMontserratBoldFont (dialogFontHeight)), innerWidth);

    headerLabel.setBounds (12, 6, headerWidth, labelHeight);
    titleLabel.setBounds (12 + headerWidth, 6, innerWidth - headerWidth, labelHeight);
}
} // namespace HalDialog
