/*
 * Checks the three dialog contents and the dialog look-and-feel: where each child component lands
 * in pixels, the button texts, fonts and colours, what Return does in the text field, and how the
 * panel and field are painted. Most tests build a content directly and read its children's bounds,
 * so a layout change shows up as a changed rectangle. Expected rectangles use headerWidth() and
 * not a fixed number, because that width comes from the embedded font. Only the focus test needs a
 * FakeDialogOwner on a headless desktop, and it must leave the desktop and close its host before
 * it runs the message loop.
 */
#include "DialogTestSupport.h"
#include "HeadlessDesktop.h"

#include "ui/EmbeddedTypefaces.h"
#include "ui/PanelPainting.h"
#include "ui/dialogs/DialogParts.h"

#include <gtest/gtest.h>

using namespace UiTestSupport;
using HalDialog::ConfirmContent;
using HalDialog::PresetNameContent;
using HalDialog::TextInputContent;

namespace
{
// Width of the header row's text in bold 16-point Montserrat, trailing spaces and bar included;
// layout expectations below add margins to this value.
int headerWidth() { return HalDialog::getTextWidth ("Halvren  |", getMontserratBoldFont (16.0f)); }
} // namespace

TEST (DialogParts, TextWidthLeavesOutWhitespace)
{
    const auto font = getMontserratMediumFont (16.0f);
    // getTextWidth returns 0 for an empty string and for one of spaces only, and it ignores
    // leading and trailing spaces.
    EXPECT_EQ (HalDialog::getTextWidth ("", font), 0);
    EXPECT_EQ (HalDialog::getTextWidth ("   ", font), 0);
    EXPECT_EQ (HalDialog::getTextWidth ("  Save  ", font), HalDialog::getTextWidth ("Save", font));
    EXPECT_GT (HalDialog::getTextWidth ("Save Preset", font), HalDialog::getTextWidth ("SavePreset", font))
        << "inner spaces still count";
    // The spaces and bar after the name count toward the header's width, while the 120 limit keeps
    // room for the title in the 456-pixel row.
    EXPECT_GT (headerWidth(), HalDialog::getTextWidth ("Halvren", getMontserratBoldFont (16.0f)));
    EXPECT_LT (headerWidth(), 120) << "the header row leaves room for the title";
}

namespace
{
// One row of the button-text table: the texts given to the constructor, the expected shown texts,
// and whether the cancel button is visible.
struct ButtonTextCase
{
    const char* confirm;
    const char* cancel;
    const char* shownConfirm;
    bool cancelShown;
    // Still checked when the button is hidden: an empty cancel text leaves the button showing the
    // default CANCEL.
    const char* shownCancel;
};

// An empty confirm text shows OK, an empty cancel text hides the cancel button, and a cancel text
// given alone still shows both buttons.
const ButtonTextCase buttonTextCases[] = {
    {"Delete", "Cancel", "DELETE", true, "CANCEL"},
    {"Overwrite", "Cancel", "OVERWRITE", true, "CANCEL"},
    {"OK", "", "OK", false, "CANCEL"},
    {"", "", "OK", false, "CANCEL"},
    {"", "keep it", "OK", true, "KEEP IT"},
};
} // namespace

TEST (ConfirmContent, ShowsButtonTextsInUpperCaseAndOKWhenNoneIsGiven)
{
    for (const auto& c : buttonTextCases)
    {
        SCOPED_TRACE (juce::String (c.confirm) + " / " + c.cancel);
        ConfirmContent content ("Delete Preset", "Sure?", c.confirm, c.cancel);

        EXPECT_EQ (content.confirmButton.getButtonText(), c.shownConfirm);
        EXPECT_TRUE (content.confirmButton.isVisible());
        EXPECT_EQ (content.cancelButton.isVisible(), c.cancelShown);
        EXPECT_EQ (content.cancelButton.getButtonText(), c.shownCancel);
        // Buttons sit 12 pixels above the bottom of the 180-high content: 180 - 32 - 12 = 136.
        EXPECT_EQ (content.confirmButton.getBounds().getY(), 136);

        if (c.cancelShown)
        {
            // Two 128-wide buttons with a 20-pixel gap take 276 pixels, so the pair starts at (480
            // - 276) / 2 = 102 and cancel starts at 102 + 128 + 20 = 250.
            EXPECT_EQ (content.confirmButton.getBounds(), juce::Rectangle<int> (102, 136, 128, 32));
            EXPECT_EQ (content.cancelButton.getBounds(), juce::Rectangle<int> (250, 136, 128, 32));
        }
        else
        {
            // A lone button is centred on its own: (480 - 128) / 2 = 176.
            EXPECT_EQ (content.confirmButton.getBounds(), juce::Rectangle<int> (176, 136, 128, 32)) << "centred";
        }
    }
}

TEST (ConfirmContent, LaysOutHeaderMessageAndLabels)
{
    ConfirmContent content ("Delete Preset", "Are you sure you want to permanently delete\n\"User/Bass\"?", "Delete",
                            "Cancel");

    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 480, 180));
    EXPECT_FALSE (content.isOpaque());
    EXPECT_EQ (content.headerLabel.getText(), "Halvren  |");
    EXPECT_EQ (content.titleLabel.getText(), "Delete Preset");
    // The header row starts 12 in and 6 down and is 28 high; the title begins where the header
    // text ends and takes the rest of the 480 - 24 = 456 row.
    EXPECT_EQ (content.headerLabel.getBounds(), juce::Rectangle<int> (12, 6, headerWidth(), 28));
    EXPECT_EQ (content.titleLabel.getBounds(), juce::Rectangle<int> (12 + headerWidth(), 6, 456 - headerWidth(), 28));
    // The message is 12 below the header row (6 + 28 + 12 = 46), 14 in from each side (480 - 28 =
    // 452), and ends at 114, 22 above the buttons.
    EXPECT_EQ (content.messageLabel.getBounds(), juce::Rectangle<int> (14, 46, 452, 68));
    EXPECT_GE (content.headerLabel.getBorderSize().subtractedFrom (content.headerLabel.getLocalBounds()).getWidth(),
               headerWidth())
        << "the header text is drawn at its natural width, not squeezed into the label's insets";

    EXPECT_TRUE (content.headerLabel.getFont().isBold());
    EXPECT_EQ (content.headerLabel.findColour (juce::Label::textColourId), juce::Colour (0xFFF2F0E9));
    EXPECT_EQ (content.titleLabel.findColour (juce::Label::textColourId), juce::Colour (0xFFF2F0E9));
    EXPECT_EQ (content.messageLabel.findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (content.headerLabel.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (content.messageLabel.getJustificationType(), juce::Justification::centred);

    // Both buttons must share the same solid, light-text, fully rounded style with a 12-pixel
    // corner radius.
    for (auto* button : {&content.confirmButton, &content.cancelButton})
    {
        EXPECT_TRUE (button->solidStyle);
        EXPECT_TRUE (button->lightText);
        EXPECT_TRUE (button->alwaysHoverBlend);
        EXPECT_FALSE (button->darkOutline);
        EXPECT_FLOAT_EQ (button->cornerRadius, 12.0f);
        EXPECT_TRUE (button->roundTopLeft && button->roundTopRight && button->roundBottomLeft &&
                     button->roundBottomRight);
    }
}

TEST (ConfirmContent, AHeaderWiderThanTheContentLeavesTheTitleWhatIsLeft)
{
    ConfirmContent content ("Delete Preset", "m", "OK", "");

    // After the two 12-pixel margins this width leaves exactly 30 pixels for the title.
    content.setSize (headerWidth() + 24 + 30, 180);
    EXPECT_EQ (content.headerLabel.getWidth(), headerWidth());
    EXPECT_EQ (content.titleLabel.getBounds(), juce::Rectangle<int> (12 + headerWidth(), 6, 30, 28));

    // Here the row is only 60 - 24 = 36 wide, so the header is clipped to it and the title gets
    // zero width.
    content.setSize (60, 180);
    EXPECT_EQ (content.headerLabel.getWidth(), 36);
    EXPECT_EQ (content.titleLabel.getWidth(), 0);

    // In a content smaller than its margins, widths and heights stop at zero; the header shrinks
    // to 8 high and the message sits 12 below it at 26.
    content.setSize (10, 20);
    EXPECT_EQ (content.headerLabel.getBounds(), juce::Rectangle<int> (12, 6, 0, 8));
    EXPECT_EQ (content.titleLabel.getWidth(), 0);
    EXPECT_EQ (content.messageLabel.getBounds(), juce::Rectangle<int> (14, 26, 0, 0));
}

TEST (TextInputContent, LaysOutAMessageAFieldAndTwoButtons)
{
    TextInputContent content ("Rename", "Type a name", "Old name");

    // The text-input content is larger than the confirm one and uses a 36-pixel header row.
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 640, 384));
    EXPECT_EQ (content.headerLabel.getBounds(), juce::Rectangle<int> (12, 6, headerWidth(), 36));
    // Message at 6 + 36 + 12 = 54, across 640 - 24 = 616.
    EXPECT_EQ (content.messageLabel.getBounds(), juce::Rectangle<int> (12, 54, 616, 28));
    // The field is inset 24 on each side (592 wide), starts 12 below the message and runs to 306.
    EXPECT_EQ (content.textEditor.getBounds(), juce::Rectangle<int> (24, 94, 592, 212));
    // Buttons sit 12 above the bottom (384 - 12 - 32 = 340), and the centred pair starts at (640 -
    // 276) / 2 = 182.
    EXPECT_EQ (content.confirmButton.getBounds(), juce::Rectangle<int> (182, 340, 128, 32));
    EXPECT_EQ (content.cancelButton.getBounds(), juce::Rectangle<int> (330, 340, 128, 32));
    EXPECT_EQ (content.confirmButton.getButtonText(), "CONFIRM");
    EXPECT_EQ (content.cancelButton.getButtonText(), "CANCEL");
    EXPECT_TRUE (content.cancelButton.isVisible());
}

TEST (PresetNameContent, CentresMessageAndOneLineFieldBetweenHeaderAndButtons)
{
    PresetNameContent content ("Save Preset", "Enter a name for the new preset", "My Preset");

    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 640, 224));
    // The 62-pixel block from the message top to the field bottom (86 to 148) is centred between y
    // 54 and the button row at 180: (54 + 180) / 2 - 31 = 86.
    EXPECT_EQ (content.messageLabel.getBounds(), juce::Rectangle<int> (12, 86, 616, 16));
    // The field starts 14 below the 16-high message: 86 + 16 + 14 = 116.
    EXPECT_EQ (content.textEditor.getBounds(), juce::Rectangle<int> (24, 116, 592, 32));
    EXPECT_EQ (content.confirmButton.getBounds(), juce::Rectangle<int> (182, 180, 128, 32));
    EXPECT_EQ (content.cancelButton.getBounds(), juce::Rectangle<int> (330, 180, 128, 32));
    EXPECT_FLOAT_EQ (content.messageLabel.getFont().getHeight(), 15.0f);
    EXPECT_FLOAT_EQ (content.titleLabel.getFont().getHeight(), 16.0f);

    // A content squeezed below its header and buttons keeps the block just under the header.
    content.setSize (640, 100);
    // The block stops at the same top as in the text-input layout, and the field stays 30 below
    // the message's top.
    EXPECT_EQ (content.messageLabel.getY(), 54);
    EXPECT_EQ (content.textEditor.getY(), 84);
}

TEST (TextInputContent, HasAOneLineFieldWithTheInitialText)
{
    TextInputContent content ("t", "m", "My Preset");
    auto& field = content.textEditor;

    EXPECT_EQ (field.getText(), "My Preset");
    EXPECT_FALSE (field.isMultiLine());
    EXPECT_FALSE (field.getReturnKeyStartsNewLine());
    EXPECT_EQ (field.getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (field.getFont().getHeight(), 16.0f);

    // Pairs of colour id and expected ARGB; both outline ids are fully transparent, and the
    // highlight uses the caret's pink at a low alpha.
    const std::pair<int, juce::uint32> colours[] = {
        {juce::TextEditor::backgroundColourId, 0xFF2D2D2D}, {juce::TextEditor::textColourId, 0xFFFFFFFF},
        {juce::TextEditor::outlineColourId, 0x00000000},    {juce::TextEditor::focusedOutlineColourId, 0x00000000},
        {juce::TextEditor::highlightColourId, 0x42D368AC},  {juce::TextEditor::highlightedTextColourId, 0xFFFFFFFF},
        {juce::CaretComponent::caretColourId, 0xFFD368AC},  {juce::ScrollBar::thumbColourId, 0x80FFFFFF},
        {juce::ScrollBar::trackColourId, 0xFF383838},
    };

    // The failing id is printed in hex so the row can be found in the table.
    for (const auto& [id, argb] : colours)
        EXPECT_EQ (field.findColour (id).getARGB(), argb) << std::hex << id;
}

TEST (TextInputContent, ReturnInTheFieldSubmitsAndNeverStartsANewLine)
{
    TextInputContent content ("t", "m", "Keys");
    auto& field = content.textEditor;
    // With the caret at the end, any text a key inserted would show up after "Keys".
    field.moveCaretToEnd();

    // Without a submit handler Return does nothing but stays in the field.
    EXPECT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (field.getText(), "Keys");

    int submitted = 0;
    // From here Return calls onSubmit once per press and still adds nothing to the text.
    content.onSubmit = [&] { ++submitted; };
    EXPECT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (submitted, 1);
    EXPECT_EQ (field.getText(), "Keys");

    // With a modifier the field lets Return pass on to the dialog host, which confirms too.
    EXPECT_FALSE (field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (submitted, 1);
    EXPECT_EQ (field.getText(), "Keys");

    // Each of the two characters in "\r\n" becomes a space, so " Pad\r\nWide" arrives as " Pad
    // Wide" with two spaces.
    field.insertTextAtCaret (" Pad\r\nWide");
    EXPECT_EQ (field.getText(), "Keys Pad  Wide") << "pasted line breaks become spaces";
}

//==============================================================================
TEST (HalModalContent, PaintsTheDefaultPanelWithCornerRadius12)
{
    // With empty button texts and all children hidden below, the snapshot contains only the panel
    // the content paints itself.
    ConfirmContent content ("t", "m", "", "");
    content.setSize (200, 120);

    // Counts down so that every child is hidden; only the content's own paint is compared.
    for (int i = content.getNumChildComponents(); --i >= 0;)
        content.getChildComponent (i)->setVisible (false);

    // Reference image painted by the same panel helper, with the default style and a 12-pixel
    // corner radius.
    auto expected = makeFilledImage (200, 120, juce::Colours::transparentBlack);
    {
        juce::Graphics g (expected);
        auto style = makeDefaultPanelStyle();
        style.cornerRadius = 12.0f;
        paintPanel (g, {0.0f, 0.0f, 200.0f, 120.0f}, style);
    }

    const auto picture = snapshot (content);
    EXPECT_TRUE (samePixels (picture, expected));
    // The top-left pixel falls outside the rounded corner, and the centre is close to fully
    // opaque.
    EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 0) << "outside the rounded corner";
    EXPECT_GT (picture.getPixelAt (100, 60).getAlpha(), 200);
    EXPECT_EQ (content.dialogLookAndFeel.findColour (juce::ResizableWindow::backgroundColourId),
               juce::Colour (0xFF4C4C4C));
}

TEST (HalDialogLookAndFeel, FillsTheFieldRoundedAndOutlinesItOnlyWithFocus)
{
    HalDialog::HalDialogLookAndFeel lookAndFeel;
    TextInputContent content ("t", "m", "");
    auto& field = content.textEditor;
    field.setSize (120, 40);

    auto background = makeFilledImage (120, 40, juce::Colours::transparentBlack);
    {
        juce::Graphics g (background);
        // The field is filled in the dark field colour up to its top edge, while the 12-pixel
        // rounded corners leave pixels (0, 0) and (1, 1) transparent.
        lookAndFeel.fillTextEditorBackground (g, 120, 40, field);
    }
    EXPECT_EQ (background.getPixelAt (60, 20), juce::Colour (0xFF2D2D2D));
    EXPECT_EQ (background.getPixelAt (60, 0), juce::Colour (0xFF2D2D2D));
    EXPECT_EQ (background.getPixelAt (0, 0).getAlpha(), 0) << "corner size 12";
    EXPECT_EQ (background.getPixelAt (1, 1).getAlpha(), 0);

    auto outline = makeFilledImage (120, 40, juce::Colours::transparentBlack);
    {
        juce::Graphics g (outline);
        // A field without keyboard focus gets no outline pixels at all.
        lookAndFeel.drawTextEditorOutline (g, 120, 40, field);
    }
    EXPECT_FALSE (anyPixel (outline, [] (juce::Colour c) { return c.getAlpha() > 0; }))
        << "no outline without the keyboard focus";
}

TEST (HalDialogLookAndFeel, DrawsNoWindowBorderOrTitleBar)
{
    HalDialog::HalDialogLookAndFeel lookAndFeel;
    // The last constructor argument keeps the window off the desktop; it only serves as the
    // argument the drawing calls need.
    juce::DocumentWindow window ("Dialog", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    auto picture = makeFilledImage (200, 60, juce::Colours::transparentBlack);
    {
        juce::Graphics g (picture);
        lookAndFeel.drawResizableWindowBorder (g, 200, 60, juce::BorderSize<int> (4), window);
        lookAndFeel.drawDocumentWindowTitleBar (window, g, 200, 24, 0, 200, nullptr, true);
    }
    // Neither the border nor the title bar may put any visible pixel on the transparent image.
    EXPECT_FALSE (anyPixel (picture, [] (juce::Colour c) { return c.getAlpha() > 0; }));
}

TEST (HalDialogLookAndFeel, OutlinesTheFieldWhileItHasTheKeyboardFocus)
{
    // Keyboard focus needs a window on the desktop.
    HeadlessDesktop::OnHeadlessDesktop<DialogTestSupport::FakeDialogOwner> owner;
    std::vector<DialogTestSupport::SeenResult> seen;
    // Goes through showDialog with wireContent, so the field sits inside a real host on the owner,
    // as it would in the editor.
    DialogTestSupport::showPresetName (owner, seen, "Bass Bus");
    owner.show();

    auto& content = DialogTestSupport::contentOf<PresetNameContent> (owner);
    auto& field = content.textEditor;
    // Middle column of the field's top row, where the outline would be drawn.
    const auto outlineColumn = field.getWidth() / 2;
    const auto topEdgeOf = [&]
    {
        // Snapshots the field with its children, at scale 1, so each call sees its present focus
        // state.
        const auto picture = field.createComponentSnapshot (field.getLocalBounds(), true, 1.0f);
        return picture.getPixelAt (outlineColumn, 0);
    };

    // Without focus the top edge shows the field's fill colour.
    EXPECT_EQ (topEdgeOf(), juce::Colour (0xFF2D2D2D)) << "no outline without focus";

    field.grabKeyboardFocus();
    ASSERT_TRUE (field.hasKeyboardFocus (true));
    EXPECT_EQ (topEdgeOf(), juce::Colours::white);

    // Moving the focus to the host takes the outline away again.
    owner.topHost().grabKeyboardFocus();
    EXPECT_EQ (topEdgeOf(), juce::Colour (0xFF2D2D2D));

    // Teardown order: leave the desktop, then close the host, which detaches its look-and-feel and
    // result callback and destroys it; the message loop then runs any deferred work.
    owner.removeFromDesktop();
    owner.closeEmbeddedDialog (&owner.topHost());
    runMessageLoop();
}
