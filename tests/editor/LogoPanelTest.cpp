/*
 * Tests the logo's hit area and the panel it opens. The hit area animates a hover strength
 * (hoverAlpha) on a timer, from hoverFrom toward hoverTarget along a smoothstep over 150 ms.
 * HalvrenHitboxLNF paints that strength as a dark rounded veil with no text; on other buttons the
 * same look-and-feel draws the full veil only while they are highlighted or pressed. In the
 * editor, clicking the hit area toggles logoPanel, and autoCloseListener closes it on presses
 * outside the panel, its buttons and the logo, unless a dialog is open or the editor is shutting
 * down.
 */
#include "EditorTestSupport.h"

#include "editor/HalvrenHitboxLNF.h"
#include "editor/LogoPanelToggleHitboxButton.h"

#include <vector>

using namespace UiTestSupport;
using Editor = HalQuorvelAudioProcessorEditor;

namespace
{
/** A dialog host as the dialog framework hands it to the editor: a full-window component. */
std::unique_ptr<juce::Component> makeDialogHost() { return std::make_unique<juce::Component>(); }

/** The hit area as the editor makes it: its look-and-feel, its size, nothing else. */
struct LooseHitbox
{
    // Gives the hit area the look-and-feel and the 128 by 64 size the editor gives it, with no
    // parent, so its painting and timer can be driven alone.
    LooseHitbox()
    {
        hitbox.setLookAndFeel (&lookAndFeel);
        hitbox.setBounds (0, 0, 128, 64);
    }

    // Detaches the look-and-feel before the members are destroyed; JUCE expects no component to
    // still refer to a LookAndFeel when it is deleted.
    ~LooseHitbox() { hitbox.setLookAndFeel (nullptr); }

    // Declared before the hitbox so it already exists when the constructor attaches it.
    HalvrenHitboxLNF lookAndFeel;
    LogoPanelToggleHitboxButton hitbox{"logoPanelToggleHitbox"};
};
} // namespace

//==============================================================================
TEST (LogoHitbox, HoverFadesAlongASmoothstepFromWhereItIs)
{
    LooseHitbox loose;
    auto& hitbox = loose.hitbox;
    const auto centre = hitbox.getLocalBounds().getCentre().toFloat();

    // Entering starts the timer and sets a fade from 0 to full strength.
    hitbox.mouseEnter (makeMouseEvent (hitbox, centre));
    EXPECT_TRUE (hitbox.isTimerRunning());
    EXPECT_FLOAT_EQ (hitbox.hoverFrom, 0.0f);
    EXPECT_FLOAT_EQ (hitbox.hoverTarget, 1.0f);

    struct Step
    {
        int elapsedMs;
        float expected;
    };

    // Smoothstep of the elapsed fraction of 150 ms; the clock may tick once between setting the
    // start and reading it, which moves the curve by well under the tolerance.
    const Step fadeIn[] = {{0, 0.0f}, {30, 0.104f}, {75, 0.5f}, {120, 0.896f}};

    for (const auto& step : fadeIn)
    {
        SCOPED_TRACE (step.elapsedMs);
        // Moving the start into the past lets one timer tick compute the strength at that elapsed
        // time without waiting in real time.
        hitbox.hoverStartMs = millisecondsAgo (step.elapsedMs);
        hitbox.timerCallback();
        EXPECT_NEAR (hitbox.hoverAlpha, step.expected, 0.02f);
        // The timer keeps running while the fade is unfinished.
        EXPECT_TRUE (hitbox.isTimerRunning());
    }

    // Leaving halfway through fades out from the strength reached, not from full strength.
    hitbox.hoverStartMs = millisecondsAgo (75);
    hitbox.timerCallback();
    // About 0.5, the midpoint of the fade in.
    const auto reached = hitbox.hoverAlpha;
    hitbox.mouseExit (makeMouseEvent (hitbox, {-5.0f, -5.0f}));
    EXPECT_FLOAT_EQ (hitbox.hoverFrom, reached);
    EXPECT_FLOAT_EQ (hitbox.hoverTarget, 0.0f);

    hitbox.hoverStartMs = millisecondsAgo (75);
    hitbox.timerCallback();
    // Halfway through the fade out the smoothstep is 0.5 again, so the strength is reached + (0 −
    // reached) × 0.5, half of where the exit started.
    EXPECT_NEAR (hitbox.hoverAlpha, reached * 0.5f, 0.02f);

    hitbox.hoverStartMs = millisecondsAgo (150);
    hitbox.timerCallback();
    // At the full 150 ms the fade ends exactly on its target.
    EXPECT_FLOAT_EQ (hitbox.hoverAlpha, 0.0f);
    EXPECT_FALSE (hitbox.isTimerRunning()) << "the timer stops once the fade has ended";

    // A press without an enter before it lights the veil too, in real time.
    hitbox.mouseDown (makeMouseEvent (hitbox, centre, juce::ModifierKeys::leftButtonModifier));
    EXPECT_FLOAT_EQ (hitbox.hoverTarget, 1.0f);
    // 250 ms of real message loop outlasts the 150 ms fade, so the strength reaches 1 and the
    // timer has stopped.
    runMessageLoop (250);
    EXPECT_FLOAT_EQ (hitbox.hoverAlpha, 1.0f);
    EXPECT_FALSE (hitbox.isTimerRunning());
    hitbox.mouseUp (makeMouseEvent (hitbox, centre));
}

// Worked alphas: 0.8 × 0.5 × 255 = 102 and 0.8 × 1.0 × 255 = 204. The button text is set so the
// zero cases can show that it is never drawn.
TEST (LogoHitbox, PaintsADarkRoundedVeilByHoverStrengthAndNeverText)
{
    LooseHitbox loose;
    auto& hitbox = loose.hitbox;
    hitbox.setButtonText ("LOGO");

    struct Case
    {
        float hoverAlpha;
        int centreAlpha;
    };

    // FF1C1C1C at 80 % of the hover strength; 0.001 and below draws nothing at all.
    const Case cases[] = {{0.0f, 0}, {0.001f, 0}, {0.5f, 102}, {1.0f, 204}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hoverAlpha);
        hitbox.hoverAlpha = c.hoverAlpha;
        // Renders the hitbox alone, so every pixel's alpha comes from the veil.
        const auto image = snapshot (hitbox);

        if (c.centreAlpha == 0)
        {
            EXPECT_FALSE (anyPixel (image, [] (juce::Colour p) { return p.getAlpha() != 0; }))
                << "at rest the logo of the background shows untouched, and no text is drawn";
            continue;
        }

        // (64, 32) is the middle of the 128 by 64 bounds.
        const auto centre = image.getPixelAt (64, 32);
        EXPECT_NEAR ((int) centre.getAlpha(), c.centreAlpha, 1);
        EXPECT_NEAR ((int) centre.getRed(), 0x1C, 2);
        EXPECT_NEAR ((int) centre.getGreen(), 0x1C, 2);
        EXPECT_NEAR ((int) centre.getBlue(), 0x1C, 2);

        // Corner 12: the very corners stay clear, the edges between them are covered.
        for (const auto& corner : {juce::Point<int> (0, 0), {127, 0}, {0, 63}, {127, 63}})
            EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();

        // The middles of the top and left edges carry nearly full strength, unlike the rounded
        // corners.
        EXPECT_NEAR ((int) image.getPixelAt (64, 0).getAlpha(), c.centreAlpha, 2);
        EXPECT_NEAR ((int) image.getPixelAt (0, 32).getAlpha(), c.centreAlpha, 2);
    }
}

// The red background colour handed to the look-and-feel is never painted. At rest the centre stays
// transparent, and hover or press, alone or together, gives the full 204.
TEST (LogoHitbox, OtherButtonsGetTheFullVeilOnlyWhileHighlightedOrDown)
{
    HalvrenHitboxLNF lookAndFeel;
    juce::TextButton plain ("plain");
    plain.setBounds (0, 0, 40, 40);

    struct Case
    {
        bool highlighted, down;
        int centreAlpha;
    };

    const Case cases[] = {{false, false, 0}, {true, false, 204}, {false, true, 204}, {true, true, 204}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.highlighted ? "highlighted " : "") + (c.down ? "down" : ""));
        // Starts transparent so the centre alpha shows only what the two draw calls added.
        auto image = makeFilledImage (40, 40, juce::Colours::transparentBlack);
        {
            // The Graphics lives in its own block so drawing is finished before the pixel is read.
            juce::Graphics g (image);
            lookAndFeel.drawButtonBackground (g, plain, juce::Colours::red, c.highlighted, c.down);
            lookAndFeel.drawButtonText (g, plain, c.highlighted, c.down);
        }
        EXPECT_NEAR ((int) image.getPixelAt (20, 20).getAlpha(), c.centreAlpha, 1);
    }
}

//==============================================================================
TEST_F (EditorTest, TheLogoOpensThePanelAndASecondClickClosesIt)
{
    ASSERT_FALSE (editor->logoPanel.isVisible());

    editor->logoPanelHitbox.triggerClick();
    // triggerClick posts the click, so the message loop has to run before the panel opens.
    runMessageLoop (20);
    EXPECT_TRUE (editor->logoPanel.isVisible());
    EXPECT_FLOAT_EQ (editor->logoPanel.getAlpha(), 1.0f) << "the first opening is immediate";

    // The second click's press reaches the auto-close listener first; it must leave the panel to
    // the hit area's own click, or the panel would close on the press and reopen on the release.
    auto& hitbox = editor->logoPanelHitbox;
    editor->autoCloseListener.mouseDown (makeMouseEvent (hitbox, hitbox.getLocalBounds().getCentre().toFloat()));
    EXPECT_TRUE (editor->logoPanel.isVisible());

    hitbox.triggerClick();
    runMessageLoop (20);
    // The second click through the hit area closes the panel.
    EXPECT_FALSE (editor->logoPanel.isVisible());
}

// The panel's last local pixel, (239, 287), makes it 240 by 288. The two background points sit
// just past its right and lower edges in editor coordinates, so they must close it, while every
// point on it keeps it open.
TEST_F (EditorTest, APressElsewhereClosesTheLogoPanelAndAPressInsideItDoesNot)
{
    struct Case
    {
        const char* what;
        juce::Component* pressed;
        juce::Point<float> position;
        bool staysOpen;
    };

    auto centreOf = [] (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); };
    auto& panel = editor->logoPanel;

    const Case cases[] = {
        {"a knob", &editor->inputGainKnob, centreOf (editor->inputGainKnob), false},
        {"the background", editor.get(), {400.0f, 580.0f}, false},
        {"a top-bar button", &editor->slotBButton, centreOf (editor->slotBButton), false},
        {"the background just right of the panel", editor.get(), {248.0f, 200.0f}, false},
        {"the background just below the panel", editor.get(), {100.0f, 360.0f}, false},
        {"the panel", &panel, centreOf (panel), true},
        {"the panel's top-left corner", &panel, {0.0f, 0.0f}, true},
        {"the panel's last pixel", &panel, {239.0f, 287.0f}, true},
        {"MANUAL", &editor->manualButton, centreOf (editor->manualButton), true},
        {"WEBSITE", &editor->websiteButton, centreOf (editor->websiteButton), true},
        {"SHORTCUTS", &editor->shortcutsButton, centreOf (editor->shortcutsButton), true},
        {"the logo", &editor->logoPanelHitbox, centreOf (editor->logoPanelHitbox), true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // A case that closed the panel leaves it closed, so the next case reopens it first.
        if (!panel.isVisible())
            editor->toggleLogoPanel();

        ASSERT_TRUE (panel.isVisible());
        // The event is made on the pressed component with the position in that component's own
        // coordinates.
        editor->autoCloseListener.mouseDown (makeMouseEvent (*c.pressed, c.position));
        EXPECT_EQ (panel.isVisible(), c.staysOpen);
    }
}

// Each blocking condition is tested alone: the dialog is closed before the shutdown flag is set,
// and the flag is cleared before the press that must close the panel.
TEST_F (EditorTest, TheLogoPanelStaysOpenWhileADialogIsOpenOrTheWindowCloses)
{
    editor->toggleLogoPanel();
    auto pressOnKnob = [this]
    {
        auto& knob = editor->outputGainKnob;
        editor->autoCloseListener.mouseDown (makeMouseEvent (knob, knob.getLocalBounds().getCentre().toFloat()));
    };

    // The dialog host is returned so the test can close that same dialog later.
    auto* host = editor->showEmbeddedDialog (makeDialogHost());
    ASSERT_NE (host, nullptr);
    pressOnKnob();
    EXPECT_TRUE (editor->logoPanel.isVisible());

    editor->closeEmbeddedDialog (host);
    editor->isShuttingDown = true;
    pressOnKnob();
    EXPECT_TRUE (editor->logoPanel.isVisible());

    editor->isShuttingDown = false;
    pressOnKnob();
    EXPECT_FALSE (editor->logoPanel.isVisible());

    // Closed, a press anywhere leaves it closed rather than toggling it open.
    pressOnKnob();
    // A press with the panel already closed must not open it.
    EXPECT_FALSE (editor->logoPanel.isVisible());
}

// Stack positions count from the back, so a larger position is drawn later, on top.
TEST_F (EditorTest, TheLogoPanelLiesOverTheOtherPanelsAndUnderTheTopBar)
{
    editor->handleCommandMessage (0xC7A1); // extra panel
    editor->toggleLogoPanel();

    EXPECT_GT (stackPosition (editor->logoPanel), stackPosition (editor->extraPanel));

    // Every top-bar control and the logo hit area must stay above the open panel so they can still
    // be clicked.
    for (auto* above : std::vector<juce::Component*>{
             &editor->prevPresetButton, &editor->presetDisplayButton, &editor->nextPresetButton, &editor->slotAButton,
             &editor->slotBButton, &editor->extraPanelButton, &editor->bypassButton, &editor->logoPanelHitbox})
        EXPECT_GT (stackPosition (*above), stackPosition (editor->logoPanel)) << above->getName();

    // Opening the developer panel afterwards (it takes the extra panel's place) keeps the order.
    editor->handleCommandMessage (0xC7AE);
    // The developer panel, opened after the logo panel, still sits below it.
    EXPECT_GT (stackPosition (editor->logoPanel), stackPosition (editor->developerPanel));
    EXPECT_GT (stackPosition (editor->logoPanelHitbox), stackPosition (editor->logoPanel));
}

// openWebPage is a replaceable function; the test swaps in one that records each URL instead of
// opening it.
TEST_F (EditorTest, TheLogoPanelsButtonsOpenTheMakersPagesAndSwitchShortcuts)
{
    EXPECT_TRUE ((bool) editor->openWebPage) << "a real window opens pages in the browser";

    std::vector<juce::String> opened;
    editor->openWebPage = [&opened] (const juce::URL& url) { opened.push_back (url.toString (true)); };
    editor->toggleLogoPanel();

    editor->manualButton.triggerClick();
    editor->websiteButton.triggerClick();
    // The clicks are posted, so the loop runs before the recorded list is read.
    runMessageLoop (20);

    ASSERT_EQ (opened.size(), 2u);
    EXPECT_EQ (opened[0], "https://halvren.example/quorvel/manual");
    EXPECT_EQ (opened[1], "https://halvren.example");

    // The shortcuts button flips the processor's uiShortcutsEnabled flag, and its toggle state
    // shows the flag.
    ASSERT_TRUE (processor->uiShortcutsEnabled.load());
    editor->shortcutsButton.triggerClick();
    runMessageLoop (20);
    EXPECT_FALSE (processor->uiShortcutsEnabled.load());
    EXPECT_FALSE (editor->shortcutsButton.getToggleState());

    editor->shortcutsButton.triggerClick();
    runMessageLoop (20);
    EXPECT_TRUE (processor->uiShortcutsEnabled.load());

    EXPECT_TRUE (editor->logoPanel.isVisible()) << "none of the panel's buttons closes it";
}
