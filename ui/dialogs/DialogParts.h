#pragma once

#include "ui/BarButton.h"

/** Pieces shared by the dialog contents: the header row (the maker's name, then the dialog's
    title), the message label, the dialog buttons and the one-line text width they are laid out by. */
namespace HalDialog
{
/** Width of the text laid out on one line, leaving out whitespace glyphs, rounded up. */
int getTextWidth (const juce::String& text, const juce::Font& font);

/** "Halvren  |": the maker's name, two spaces and a bar, shown before every dialog's title. */
const juce::String& getHeaderText();

/** Sets up the header, title and message labels of a content, adds them to it and shows them. */
void addDialogLabels (juce::Component& content, juce::Label& headerLabel, juce::Label& titleLabel,
                      juce::Label& messageLabel, const juce::String& title, const juce::String& message);

/** The look of every dialog button: solid, light text, all corners rounded at 12, hover blending
    towards the accent colour. Adds the button to the content and shows it with its text in upper
    case. */
void addDialogButton (juce::Component& content, BarButton& button, const juce::String& text);

/** Places the header and title labels in the header row of a content of the given width. */
void layoutHeaderRow (juce::Label& headerLabel, juce::Label& titleLabel, int contentWidth, int headerHeight);

constexpr int dialogButtonWidth = 128;
constexpr int dialogButtonHeight = 32;
/** Distance from the left of one button to the left of the next. */
constexpr int dialogButtonStep = 148;
/** Width of a row of two buttons. */
constexpr int dialogButtonRowWidth = dialogButtonStep + dialogButtonWidth;
/** The buttons' top, measured up from the content's bottom. */
constexpr int dialogButtonBottomOffset = 44;
constexpr float dialogFontHeight = 16.0f;
} // namespace HalDialog
