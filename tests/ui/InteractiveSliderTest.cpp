/*
 * Checks InteractiveSlider through a test Knob that feeds synthetic mouse events straight to the
 * slider's handlers. The readout's state lives in readoutAlpha, readoutFading and the timer: a
 * press shows it, a release starts a 1500 ms hold, and each timer tick then fades it, with
 * readoutFadeStartMs set back by the tests to reach a given point. A double-click opens a modal
 * inline label whose text field commits on Return and puts back editStartValue on Escape or a
 * click outside. Closing the field is deferred, so tests run the message loop before checking that
 * it is gone.
 */
#include "UiTestSupport.h"

#include "ui/EmbeddedTypefaces.h"
#include "ui/InteractiveSlider.h"

#include <gtest/gtest.h>

using namespace UiTestSupport;

namespace
{
using ConfirmTextEditor = InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor;

// Modifier sets for a plain left-button drag and for the finer drag with Shift held.
const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys leftButtonWithShift (juce::ModifierKeys::leftButtonModifier |
                                              juce::ModifierKeys::shiftModifier);

// A visible 80 x 80 rotary knob over 0 to 100, set to 50 without notification; the white text-box
// colour makes the readout show up as bright pixels.
struct Knob : InteractiveSlider
{
    Knob()
    {
        setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        setRange (0.0, 100.0);
        setValue (50.0, juce::dontSendNotification);
        setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        setSize (80, 80);
        setVisible (true);
    }

    // Every event happens at the knob's centre unless a drag offset is given.
    void press (juce::ModifierKeys modifiers = leftButton) { mouseDown (makeMouseEvent (*this, centre, modifiers)); }

    void dragBy (float dx, float dy, juce::ModifierKeys modifiers = leftButton)
    {
        // The mouse-down position is the centre, so dx and dy are measured from where the press
        // happened.
        mouseDrag (makeMouseEvent (*this, centre + juce::Point<float> (dx, dy), modifiers, centre));
    }

    void release (juce::ModifierKeys modifiers = leftButton)
    {
        // The release event carries no buttons, matching what a real mouse-up reports.
        mouseUp (makeMouseEvent (*this, centre, modifiers.withoutMouseButtons()));
    }

    // A click count of 2 makes this event a double-click.
    void openInlineEditor() { mouseDoubleClick (makeMouseEvent (*this, centre, leftButton, centre, 2)); }

    // Null when no inline label is open or the label has no current text editor.
    ConfirmTextEditor* getInlineTextEditor() const
    {
        auto* label = inlineEditor.getComponent();
        return label != nullptr ? dynamic_cast<ConfirmTextEditor*> (label->getCurrentTextEditor()) : nullptr;
    }

    const juce::Point<float> centre{40.0f, 40.0f};
};

// Near-white, near-opaque pixels appear only when the white readout is drawn at full strength.
bool hasBrightPixels (const juce::Image& picture)
{
    return anyPixel (picture,
                     [] (juce::Colour c) { return c.getRed() > 0xE0 && c.getGreen() > 0xE0 && c.getAlpha() > 0xE0; });
}
} // namespace

//==============================================================================
TEST (InteractiveSlider, FreshKnobHasNoReadoutAndNoTextBox)
{
    Knob knob;
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.readoutAlpha, 0.0f);
    EXPECT_FALSE (knob.isTimerRunning());
}

TEST (InteractiveSlider, ReadoutShowsWhilePressedHoldsThenFades)
{
    // Pressed, the readout is fully shown, and no timer runs while the button is held.
    Knob knob;
    knob.press();
    EXPECT_FLOAT_EQ (knob.readoutAlpha, 1.0f);
    EXPECT_FALSE (knob.isTimerRunning());

    knob.release();
    EXPECT_TRUE (knob.isTimerRunning());
    // The release starts the 1500 ms hold before any fading.
    EXPECT_EQ (knob.getTimerInterval(), 1500);
    EXPECT_FLOAT_EQ (knob.readoutAlpha, 1.0f);

    // The end of the hold starts the fade.
    knob.timerCallback();
    EXPECT_TRUE (knob.readoutFading);
    // Fading ticks every 33 ms, and the first tick still draws at full alpha.
    EXPECT_EQ (knob.getTimerInterval(), 33);
    EXPECT_FLOAT_EQ (knob.readoutAlpha, 1.0f);

    // The fade is linear over 500 ms, so 250 ms in gives about 250 / 500 = 0.5.
    knob.readoutFadeStartMs = millisecondsAgo (250);
    knob.timerCallback();
    EXPECT_NEAR (knob.readoutAlpha, 0.5f, 0.02f);
    EXPECT_TRUE (knob.isTimerRunning());

    knob.readoutFadeStartMs = millisecondsAgo (500);
    knob.timerCallback();
    // At 500 ms the readout is fully hidden and the timer stops.
    EXPECT_EQ (knob.readoutAlpha, 0.0f);
    EXPECT_FALSE (knob.isTimerRunning());

    // A press during the fade brings it back at once.
    knob.release();
    knob.timerCallback();
    knob.press();
    EXPECT_FLOAT_EQ (knob.readoutAlpha, 1.0f);
    EXPECT_FALSE (knob.readoutFading);
    EXPECT_FALSE (knob.isTimerRunning());
}

TEST (InteractiveSlider, ValueChangesFromElsewhereDoNotRaiseTheReadout)
{
    Knob knob;
    // A value set in code, with notification, leaves the readout hidden and starts no timer.
    knob.setValue (80.0);
    EXPECT_EQ (knob.readoutAlpha, 0.0f);
    EXPECT_FALSE (knob.isTimerRunning());
}

TEST (InteractiveSlider, ReadoutIsDrawnOverTheKnobAtItsAlpha)
{
    Knob knob;
    // Default look-and-feel with the knob's own colours made transparent, so any bright pixel
    // comes from the readout.
    knob.setLookAndFeel (nullptr);
    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::transparentBlack);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentBlack);
    knob.setColour (juce::Slider::thumbColourId, juce::Colours::transparentBlack);

    EXPECT_FALSE (hasBrightPixels (snapshot (knob)));

    // resetReadout shows the readout at full alpha, which puts bright pixels on the snapshot.
    knob.resetReadout();
    EXPECT_TRUE (hasBrightPixels (snapshot (knob)));

    // At half alpha the text is no longer near-white but still leaves pixels above alpha 0x70.
    knob.readoutAlpha = 0.5f;
    const auto halfway = snapshot (knob);
    EXPECT_FALSE (hasBrightPixels (halfway));
    EXPECT_TRUE (anyPixel (halfway, [] (juce::Colour c) { return c.getAlpha() > 0x70; }));
}

TEST (InteractiveSlider, ReadoutFontFollowsTheKnobColour)
{
    struct Case
    {
        const char* knobType;
        juce::Typeface::Ptr expected;
    };

    // Only the exact lower-case values "black" and "white" choose Montserrat Medium; any other
    // value, a different case, or no property at all gives Jost Black.
    const Case cases[] = {
        {"black", getMontserratMediumTypeface()},
        {"white", getMontserratMediumTypeface()},
        {"pink", getJostBlackTypeface()},
        {"Black", getJostBlackTypeface()},
        {"", getJostBlackTypeface()},
    };

    for (const auto& c : cases)
    {
        Knob knob;
        // The readout font's height comes from readoutFontHeight, whatever the typeface.
        knob.readoutFontHeight = 23.0f;

        // An empty knobType stands for a knob that has no knob_type property.
        if (*c.knobType != 0)
            knob.getProperties().set ("knob_type", c.knobType);

        const auto font = knob.getReadoutFont();
        EXPECT_EQ (font.getTypefacePtr().get(), c.expected.get()) << c.knobType;
        EXPECT_FLOAT_EQ (font.getHeight(), 23.0f);
    }
}

//==============================================================================
TEST (InteractiveSlider, FullRangeTakes500PixelsOr4000WithShift)
{
    struct Case
    {
        juce::ModifierKeys modifiers;
        float dx, dy;
        double expectedValue;
    };

    // Without Shift 500 pixels cover the 100-unit range, so 250 up adds 50 and 100 down takes away
    // 20; with Shift it takes 4000, so 1000 up adds 25 and 400 left takes away 10.
    const Case cases[] = {
        {leftButton, 0.0f, -250.0f, 100.0}, // up raises the value
        {leftButton, 125.0f, 0.0f, 75.0},   // so does right
        {leftButton, 0.0f, 100.0f, 30.0},   // down lowers it
        {leftButtonWithShift, 0.0f, -2000.0f, 100.0},
        {leftButtonWithShift, 0.0f, -1000.0f, 75.0},
        {leftButtonWithShift, -400.0f, 0.0f, 40.0},
    };

    for (const auto& c : cases)
    {
        Knob knob;
        knob.press (c.modifiers);
        knob.dragBy (c.dx, c.dy, c.modifiers);
        EXPECT_NEAR (knob.getValue(), c.expectedValue, 1.0e-9)
            << c.dx << ", " << c.dy << " shift " << c.modifiers.isShiftDown();
        knob.release (c.modifiers);
    }
}

TEST (InteractiveSlider, DisabledKnobIgnoresDrags)
{
    Knob knob;
    // A disabled knob keeps 50 through a drag that would otherwise raise it by 40.
    knob.setEnabled (false);
    knob.press();
    knob.dragBy (0.0f, -200.0f);
    EXPECT_DOUBLE_EQ (knob.getValue(), 50.0);
    knob.release();
}

//==============================================================================
TEST (InteractiveSlider, DoubleClickOpensAnEmptyCentredField)
{
    Knob knob;
    knob.readoutFontHeight = 20.0f;
    // The readout is shown first so the test can see that opening the field hides it.
    knob.resetReadout();
    knob.openInlineEditor();

    ASSERT_NE (knob.inlineEditor.getComponent(), nullptr);
    EXPECT_TRUE (knob.editing);
    EXPECT_EQ (knob.readoutAlpha, 0.0f);
    // The value at opening is kept so that Escape or a click outside can put it back.
    EXPECT_DOUBLE_EQ (knob.editStartValue, 50.0);
    EXPECT_FALSE (knob.editCommitted);

    auto* label = knob.inlineEditor.getComponent();
    // The label spans the knob's width and is the font height rounded plus 2 high, centred
    // vertically: for a 20-pixel font, 22 high at y 29.
    const auto labelHeight = juce::roundToInt (knob.getReadoutFont().getHeight()) + 2;
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, (80 - labelHeight) / 2, 80, labelHeight));
    // The label runs modally, which is what routes outside clicks to inputAttemptWhenModal.
    EXPECT_TRUE (label->isCurrentlyModal (false));

    auto* field = knob.getInlineTextEditor();
    ASSERT_NE (field, nullptr);
    EXPECT_TRUE (field->getText().isEmpty());
    // The field takes its text colour from the knob's text-box colour.
    EXPECT_EQ (field->findColour (juce::TextEditor::textColourId), juce::Colours::white);

    // A second double-click while the field is open does nothing.
    knob.openInlineEditor();
    EXPECT_EQ (knob.inlineEditor.getComponent(), label);

    // Closing without an entry keeps the value and shows the readout again at full alpha.
    knob.closeInlineEditor();
    EXPECT_EQ (knob.inlineEditor.getComponent(), nullptr);
    EXPECT_FALSE (knob.editing);
    EXPECT_FLOAT_EQ (knob.readoutAlpha, 1.0f);
    EXPECT_DOUBLE_EQ (knob.getValue(), 50.0);
}

TEST (InteractiveSlider, ReturnSetsTheTypedValue)
{
    Knob knob;
    knob.openInlineEditor();
    auto* field = knob.getInlineTextEditor();
    ASSERT_NE (field, nullptr);

    // The entry 12.349 is stored as 12.34.
    field->setText ("12.349", false);
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_DOUBLE_EQ (knob.getValue(), 12.34);
    // The value and editCommitted change at once, while closing the field waits for the message
    // loop.
    EXPECT_TRUE (knob.editCommitted);

    // Runs the deferred close of the field.
    runMessageLoop();

    EXPECT_EQ (knob.inlineEditor.getComponent(), nullptr);
    EXPECT_FALSE (knob.editing);
    // The label is removed from the knob as well as deleted.
    EXPECT_EQ (knob.getNumChildComponents(), 0);
    EXPECT_DOUBLE_EQ (knob.getValue(), 12.34);
    // The readout shows the result, then holds and fades as after a release.
    EXPECT_FLOAT_EQ (knob.readoutAlpha, 1.0f);
    // After a commit the readout holds for 1500 ms, as after a release.
    EXPECT_EQ (knob.getTimerInterval(), 1500);
}

TEST (InteractiveSlider, EscapeAndClicksElsewhereRestoreTheValue)
{
    enum class Ending
    {
        escape,
        clickElsewhere
    };

    for (const auto ending : {Ending::escape, Ending::clickElsewhere})
    {
        Knob knob;
        knob.openInlineEditor();
        auto* field = knob.getInlineTextEditor();
        ASSERT_NE (field, nullptr);

        field->setText ("80", false);
        // A value set from elsewhere while the field is open is put back too.
        knob.setValue (65.0);

        if (ending == Ending::escape)
            field->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            // What JUCE calls when a click lands outside the modal field.
            static_cast<juce::Component&> (*knob.inlineEditor).inputAttemptWhenModal();

        // Both endings close the field only once the message loop runs.
        runMessageLoop();

        EXPECT_DOUBLE_EQ (knob.getValue(), 50.0);
        EXPECT_FALSE (knob.editing);
        EXPECT_EQ (knob.inlineEditor.getComponent(), nullptr);
        EXPECT_EQ (knob.getNumChildComponents(), 0);
        EXPECT_EQ (knob.getTimerInterval(), 1500);
    }
}

TEST (InteractiveSlider, UnparsableEntryKeepsTheValue)
{
    Knob knob;
    // With a "%" suffix set, the entry "50 PCT" cannot be read as a value.
    knob.getProperties().set ("valueSuffix", "%");
    knob.openInlineEditor();
    knob.getInlineTextEditor()->setText ("50 PCT", false);
    knob.getInlineTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    runMessageLoop();

    // An entry that cannot be read leaves the value unchanged and still closes the field.
    EXPECT_DOUBLE_EQ (knob.getValue(), 50.0);
    EXPECT_FALSE (knob.editing);
}

TEST (InteractiveSlider, DestroyingTheKnobWithAnOpenFieldLeavesNothingBehind)
{
    // The counts of modal components and desktop windows are taken before each case, so leftovers
    // can be detected after.
    auto& modal = *juce::ModalComponentManager::getInstance();
    auto& desktop = juce::Desktop::getInstance();

    enum class Ending
    {
        fieldOpen,
        returnPressed // the knob goes before the deferred hide arrives
    };

    for (const auto ending : {Ending::fieldOpen, Ending::returnPressed})
    {
        const auto modalBefore = modal.getNumModalComponents();
        const auto windowsBefore = desktop.getNumComponents();
        // Safe pointers become null once the label or field is deleted, so they can be checked
        // after the knob is gone.
        juce::Component::SafePointer<juce::Component> label, field;

        {
            Knob knob;
            knob.openInlineEditor();
            label = knob.inlineEditor.getComponent();
            field = knob.getInlineTextEditor();
            ASSERT_NE (field, nullptr);
            // Opening the field adds exactly one modal component.
            ASSERT_EQ (modal.getNumModalComponents(), modalBefore + 1);

            if (ending == Ending::returnPressed)
            {
                // The commit schedules the deferred hide, and the knob is destroyed before it
                // arrives.
                knob.getInlineTextEditor()->setText ("20", false);
                knob.getInlineTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            }
        }

        // Runs any deferred work left behind, so the checks see the final state.
        runMessageLoop();

        const auto name = ending == Ending::fieldOpen ? "field open" : "Return pressed";
        EXPECT_EQ (label, nullptr) << name << ": the field's label outlived the knob";
        EXPECT_EQ (field, nullptr) << name << ": the text field outlived the knob";
        EXPECT_EQ (modal.getNumModalComponents(), modalBefore) << name << ": a modal component is left";
        // No label, field, modal entry or desktop window may outlive the knob.
        EXPECT_EQ (desktop.getNumComponents(), windowsBefore) << name << ": a window is left on the desktop";
    }
}
