/*
 * Checks how the plugin editor is built and wired. It covers where each child component sits and
 * under which parent, and what a new window shows: closed panels, the lit slot, bypass dimming and
 * the timer. It also covers how knobs look and follow their parameters both ways, switch buttons,
 * reset values, the top bar's corner shapes and the background painting. Two constant tables drive
 * most loops: placements reaches components through function pointers, and knobLooks reaches
 * sliders through pointers-to-member. Tests that change processor state first call makeEditor so
 * that a fresh editor's constructor reads the new state.
 */
#include "EditorTestSupport.h"

#include "engine/ParameterIds.h"

using namespace UiTestSupport;

namespace
{
// One expected child of the editor: how to reach it, which component must own it, and its bounds.
struct Placement
{
    // Passed to SCOPED_TRACE, so a failing expectation names the entry it came from.
    const char* name;
    // Returns the component's address inside the given editor, so one table can serve any editor
    // instance.
    juce::Component* (*find) (HalQuorvelAudioProcessorEditor&);
    /** The parent, or nullptr for the editor itself. */
    juce::Component* (*parent) (HalQuorvelAudioProcessorEditor&);
    // Relative to the parent, as juce::Component::getBounds reports it. For example,
    // manualButton's (56, 152) inside logoPanel at (8, 72) lies at (64, 224) in editor
    // coordinates.
    juce::Rectangle<int> bounds;
};

// Expands to a captureless lambda, which converts implicitly to the plain function pointer that
// Placement's fields need.
#define QUORVEL_MEMBER(member)                                                                                         \
    [] (HalQuorvelAudioProcessorEditor& e) -> juce::Component* { return &e.member; }
// Marks the editor itself as the parent; the test turns nullptr into editor.get().
#define QUORVEL_EDITOR                                                                                                 \
    [] (HalQuorvelAudioProcessorEditor&) -> juce::Component* { return nullptr; }

// extraPanel and developerPanel share the same rectangle, (504, 72, 240, 328). Both backgrounds
// fill the whole 752 by 608 editor, while dimOverlay starts at y = 60 and so leaves the top 60
// pixels undimmed.
const Placement placements[] = {
    {"prevPresetButton", QUORVEL_MEMBER (prevPresetButton), QUORVEL_EDITOR, {172, 15, 34, 34}},
    {"presetDisplayButton", QUORVEL_MEMBER (presetDisplayButton), QUORVEL_EDITOR, {206, 15, 266, 34}},
    {"nextPresetButton", QUORVEL_MEMBER (nextPresetButton), QUORVEL_EDITOR, {472, 15, 34, 34}},
    {"slotAButton", QUORVEL_MEMBER (slotAButton), QUORVEL_EDITOR, {518, 15, 34, 34}},
    {"slotBButton", QUORVEL_MEMBER (slotBButton), QUORVEL_EDITOR, {558, 15, 34, 34}},
    {"extraPanelButton", QUORVEL_MEMBER (extraPanelButton), QUORVEL_EDITOR, {606, 15, 34, 34}},
    {"bypassButton", QUORVEL_MEMBER (bypassButton), QUORVEL_EDITOR, {654, 15, 50, 34}},
    {"fetMixKnob", QUORVEL_MEMBER (fetMixKnob), QUORVEL_EDITOR, {48, 112, 128, 128}},
    {"tubeMixKnob", QUORVEL_MEMBER (tubeMixKnob), QUORVEL_EDITOR, {208, 112, 128, 128}},
    {"tapeMixKnob", QUORVEL_MEMBER (tapeMixKnob), QUORVEL_EDITOR, {368, 112, 128, 128}},
    {"sslMixKnob", QUORVEL_MEMBER (sslMixKnob), QUORVEL_EDITOR, {48, 304, 128, 128}},
    {"ureiMixKnob", QUORVEL_MEMBER (ureiMixKnob), QUORVEL_EDITOR, {208, 304, 128, 128}},
    {"neveMixKnob", QUORVEL_MEMBER (neveMixKnob), QUORVEL_EDITOR, {368, 304, 128, 128}},
    {"inputGainKnob", QUORVEL_MEMBER (inputGainKnob), QUORVEL_EDITOR, {48, 480, 64, 64}},
    {"lowCutFreqKnob", QUORVEL_MEMBER (lowCutFreqKnob), QUORVEL_EDITOR, {144, 480, 64, 64}},
    {"depthGainKnob", QUORVEL_MEMBER (depthGainKnob), QUORVEL_EDITOR, {240, 480, 64, 64}},
    {"toneTiltKnob", QUORVEL_MEMBER (toneTiltKnob), QUORVEL_EDITOR, {336, 480, 64, 64}},
    {"highCutFreqKnob", QUORVEL_MEMBER (highCutFreqKnob), QUORVEL_EDITOR, {432, 480, 64, 64}},
    {"outputGainKnob", QUORVEL_MEMBER (outputGainKnob), QUORVEL_EDITOR, {552, 480, 64, 64}},
    {"levelMeter", QUORVEL_MEMBER (levelMeter), QUORVEL_EDITOR, {560, 128, 48, 272}},
    {"logoPanelHitbox", QUORVEL_MEMBER (logoPanelHitbox), QUORVEL_EDITOR, {32, 0, 128, 64}},
    {"logoPanel", QUORVEL_MEMBER (logoPanel), QUORVEL_EDITOR, {8, 72, 240, 288}},
    {"manualButton", QUORVEL_MEMBER (manualButton), QUORVEL_MEMBER (logoPanel), {56, 152, 128, 32}},
    {"websiteButton", QUORVEL_MEMBER (websiteButton), QUORVEL_MEMBER (logoPanel), {56, 192, 128, 32}},
    {"shortcutsButton", QUORVEL_MEMBER (shortcutsButton), QUORVEL_MEMBER (logoPanel), {56, 232, 128, 32}},
    {"extraPanel", QUORVEL_MEMBER (extraPanel), QUORVEL_EDITOR, {504, 72, 240, 328}},
    {"cleanModeButton", QUORVEL_MEMBER (cleanModeButton), QUORVEL_MEMBER (extraPanel), {56, 24, 128, 32}},
    {"clipModeButton", QUORVEL_MEMBER (clipModeButton), QUORVEL_MEMBER (extraPanel), {56, 64, 128, 32}},
    {"clarityButton", QUORVEL_MEMBER (clarityButton), QUORVEL_MEMBER (extraPanel), {56, 104, 128, 32}},
    {"autoGainButton", QUORVEL_MEMBER (autoGainButton), QUORVEL_MEMBER (extraPanel), {56, 144, 128, 32}},
    {"outputHpfKnob", QUORVEL_MEMBER (outputHpfKnob), QUORVEL_MEMBER (extraPanel), {16, 192, 64, 64}},
    {"globalMixKnob", QUORVEL_MEMBER (globalMixKnob), QUORVEL_MEMBER (extraPanel), {88, 192, 64, 64}},
    {"outputLpfKnob", QUORVEL_MEMBER (outputLpfKnob), QUORVEL_MEMBER (extraPanel), {160, 192, 64, 64}},
    {"outputHpfLabel", QUORVEL_MEMBER (outputHpfLabel), QUORVEL_MEMBER (extraPanel), {16, 264, 64, 16}},
    {"globalMixLabel", QUORVEL_MEMBER (globalMixLabel), QUORVEL_MEMBER (extraPanel), {88, 264, 64, 16}},
    {"outputLpfLabel", QUORVEL_MEMBER (outputLpfLabel), QUORVEL_MEMBER (extraPanel), {160, 264, 64, 16}},
    {"versionLabel", QUORVEL_MEMBER (versionLabel), QUORVEL_MEMBER (extraPanel), {16, 296, 208, 16}},
    {"developerPanel", QUORVEL_MEMBER (developerPanel), QUORVEL_EDITOR, {504, 72, 240, 328}},
    {"v3Button", QUORVEL_MEMBER (v3Button), QUORVEL_MEMBER (developerPanel), {56, 24, 128, 32}},
    {"v3AmountKnob", QUORVEL_MEMBER (v3AmountKnob), QUORVEL_MEMBER (developerPanel), {88, 192, 64, 64}},
    {"v3AmountLabel", QUORVEL_MEMBER (v3AmountLabel), QUORVEL_MEMBER (developerPanel), {88, 264, 64, 16}},
    {"debugLabel", QUORVEL_MEMBER (debugLabel), QUORVEL_MEMBER (developerPanel), {16, 284, 208, 40}},
    {"quorterBackground", QUORVEL_MEMBER (quorterBackground), QUORVEL_EDITOR, {0, 0, 752, 608}},
    {"cleanBackground", QUORVEL_MEMBER (cleanBackground), QUORVEL_EDITOR, {0, 0, 752, 608}},
    {"dimOverlay", QUORVEL_MEMBER (dimOverlay), QUORVEL_EDITOR, {0, 60, 752, 548}},
};

#undef QUORVEL_MEMBER
#undef QUORVEL_EDITOR

// One knob's expected look, checked for each knob and also reused to drive the knob-to-parameter
// round trip.
struct KnobLook
{
    const char* parameterID;
    // Pointer-to-member, applied to the live editor with ->* so the table holds no editor
    // instance.
    InteractiveSlider HalQuorvelAudioProcessorEditor::*knob;
    const char* colourKey;
    // Compared against the knob's readoutFontHeight: 26 for the six large mix knobs, 14 or 16 for
    // the small ones.
    float readoutHeight;
    // ARGB as juce::Colour::getARGB returns it: 0xFFFFFFFF is opaque white and 0xFF000000 opaque
    // black.
    juce::uint32 readoutColour;
    // Expected string of the knob's "filterParam" property, either "hpf", "lpf" or empty.
    const char* filterParam;
    // Expected truth value of the knob's "integerDisplay" property.
    bool integerDisplay;
};

// Fifteen knobs. v3AmountKnob is absent and is checked on its own further down.
const KnobLook knobLooks[] = {
    {ParameterIds::fetMix, &HalQuorvelAudioProcessorEditor::fetMixKnob, "pink", 26.0f, 0xFFFFFFFF, "", false},
    {ParameterIds::tubeMix, &HalQuorvelAudioProcessorEditor::tubeMixKnob, "red", 26.0f, 0xFFFFFFFF, "", false},
    {ParameterIds::tapeMix, &HalQuorvelAudioProcessorEditor::tapeMixKnob, "orange", 26.0f, 0xFFFFFFFF, "", false},
    {ParameterIds::sslMix, &HalQuorvelAudioProcessorEditor::sslMixKnob, "green", 26.0f, 0xFFFFFFFF, "", false},
    {ParameterIds::ureiMix, &HalQuorvelAudioProcessorEditor::ureiMixKnob, "yellow", 26.0f, 0xFFFFFFFF, "", false},
    {ParameterIds::neveMix, &HalQuorvelAudioProcessorEditor::neveMixKnob, "blue", 26.0f, 0xFFFFFFFF, "", false},
    {ParameterIds::inputGain, &HalQuorvelAudioProcessorEditor::inputGainKnob, "black", 14.0f, 0xFFFFFFFF, "", false},
    {ParameterIds::lowCutFreq, &HalQuorvelAudioProcessorEditor::lowCutFreqKnob, "black", 14.0f, 0xFFFFFFFF, "hpf",
     true},
    {ParameterIds::depthGain, &HalQuorvelAudioProcessorEditor::depthGainKnob, "black", 14.0f, 0xFFFFFFFF, "", false},
    {ParameterIds::toneTilt, &HalQuorvelAudioProcessorEditor::toneTiltKnob, "black", 14.0f, 0xFFFFFFFF, "", false},
    {ParameterIds::highCutFreq, &HalQuorvelAudioProcessorEditor::highCutFreqKnob, "black", 14.0f, 0xFFFFFFFF, "lpf",
     true},
    {ParameterIds::outputGain, &HalQuorvelAudioProcessorEditor::outputGainKnob, "white", 14.0f, 0xFF000000, "", false},
    {ParameterIds::outputHpf, &HalQuorvelAudioProcessorEditor::outputHpfKnob, "white", 16.0f, 0xFF000000, "hpf", true},
    {ParameterIds::globalMix, &HalQuorvelAudioProcessorEditor::globalMixKnob, "white", 16.0f, 0xFF000000, "", true},
    {ParameterIds::outputLpf, &HalQuorvelAudioProcessorEditor::outputLpfKnob, "white", 16.0f, 0xFF000000, "lpf", true},
};
} // namespace

// The editor size is asserted first because every expected rectangle assumes a 752 by 608 editor.
TEST_F (EditorTest, EveryControlSitsAtItsPlaceInItsParent)
{
    ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 752, 608));

    for (const auto& placement : placements)
    {
        SCOPED_TRACE (placement.name);
        auto* component = placement.find (*editor);
        auto* expectedParent = placement.parent (*editor);

        // Identity comparison of parent pointers, so a control placed at the right spot but under
        // the wrong panel still fails.
        EXPECT_EQ (component->getParentComponent(), expectedParent != nullptr ? expectedParent : editor.get());
        EXPECT_EQ (component->getBounds(), placement.bounds);
    }
}

// Also checks that the slot highlight follows the processor's current slot when the editor is
// built.
TEST_F (EditorTest, ANewWindowShowsPanelsClosedAndTheActiveSlotLit)
{
    // Each of the three panels must start both hidden and non-opaque.
    for (auto* panel : {&editor->extraPanel, &editor->developerPanel, &editor->logoPanel})
    {
        EXPECT_FALSE (panel->isVisible());
        EXPECT_FALSE (panel->isOpaque());
    }

    EXPECT_EQ (editor->extraPanelButton.getButtonText(), "+");
    EXPECT_FALSE (editor->extraPanelButton.getToggleState());
    EXPECT_TRUE (editor->slotAButton.active);
    EXPECT_FALSE (editor->slotBButton.active);
    EXPECT_FALSE (editor->dimOverlay.isVisible());
    // The editor polls on a 200 ms timer.
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 200);
    // The editor's change counters must start equal to the processor's current ones rather than at
    // zero.
    EXPECT_EQ (editor->lastPresetCounter, processor->presetChangeCounter.load());
    EXPECT_EQ (editor->lastFeatureCounter, processor->featureChangeCounter.load());
    EXPECT_EQ (editor->versionLabel.getText(), "Quorvel v1.2.5");
    EXPECT_EQ (editor->logoPanelHitbox.getName(), "logoPanelToggleHitbox");
    EXPECT_TRUE (editor->logoPanelHitbox.getButtonText().isEmpty());
    EXPECT_FALSE (editor->logoPanelHitbox.getWantsKeyboardFocus());

    // With slot B active, a new window lights B instead.
    processor->selectSlotB();
    // Rebuilding is needed because the slot lamps are read from the processor when the editor is
    // constructed.
    makeEditor();
    EXPECT_FALSE (editor->slotAButton.active);
    EXPECT_TRUE (editor->slotBButton.active);
}

// Runs once unbypassed and once bypassed, building a new editor each time.
TEST_F (EditorTest, ANewWindowDimsItselfExactlyWhenBypassed)
{
    for (const auto bypassed : {false, true})
    {
        SCOPED_TRACE (bypassed);
        // The parameter is set before makeEditor, so the constructor sees the bypass state it is
        // meant to reflect.
        setReal (ParameterIds::bypassOn, bypassed ? 1.0f : 0.0f);
        makeEditor();

        EXPECT_EQ (editor->bypassActive, bypassed);
        EXPECT_EQ (editor->dimOverlay.isVisible(), bypassed);
        // When bypassed the overlay is shown at alpha 0.8; otherwise it is hidden with alpha 0.
        EXPECT_FLOAT_EQ (editor->dimOverlay.getAlpha(), bypassed ? 0.8f : 0.0f);
        EXPECT_EQ (editor->bypassButton.getToggleState(), bypassed);
    }
}

// Checks each knob against its knobLooks row, then the suffixes and formatting that vary per knob.
TEST_F (EditorTest, KnobsCarryTheirColourReadoutAndTextSettings)
{
    for (const auto& look : knobLooks)
    {
        SCOPED_TRACE (look.parameterID);
        // The table's pointer-to-member picks this row's slider out of the live editor.
        auto& knob = editor.get()->*look.knob;
        const auto& properties = knob.getProperties();

        EXPECT_EQ (properties["knob_type"].toString(), look.colourKey);
        EXPECT_FLOAT_EQ (knob.readoutFontHeight, look.readoutHeight);
        EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), look.readoutColour);
        EXPECT_EQ (properties["filterParam"].toString(), look.filterParam);
        // The property's juce::var is converted to bool for the comparison.
        EXPECT_EQ ((bool) properties["integerDisplay"], look.integerDisplay);
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    }

    EXPECT_EQ (editor->globalMixKnob.getProperties()["valueSuffix"].toString(), "%");
    EXPECT_EQ (editor->v3AmountKnob.getProperties()["valueSuffix"].toString(), "x");
    EXPECT_EQ (editor->v3AmountKnob.getProperties()["knob_type"].toString(), "white");
    EXPECT_FLOAT_EQ (editor->v3AmountKnob.readoutFontHeight, 16.0f);
    // globalMixKnob carries the "%" suffix and integer display, so 85.0 reads as "85%".
    EXPECT_EQ (editor->globalMixKnob.getTextFromValue (85.0), "85%");
    // The high-pass knob at 0.0 shows the text "OFF" instead of a number.
    EXPECT_EQ (editor->outputHpfKnob.getTextFromValue (0.0), "OFF");
}

// Checks the binding in both directions for each knob in knobLooks.
TEST_F (EditorTest, EveryKnobMovesItsParameterAndFollowsIt)
{
    for (const auto& look : knobLooks)
    {
        SCOPED_TRACE (look.parameterID);
        auto& knob = editor.get()->*look.knob;
        auto& p = parameter (look.parameterID);

        // Knob to parameter: a value a third of the way along the knob's travel.
        const auto target = knob.proportionOfLengthToValue (0.3);
        // proportionOfLengthToValue maps 30% of the knob's travel to a real value, honouring any
        // skew. The synchronous notification lets the parameter change before the next line reads
        // it.
        knob.setValue (target, juce::sendNotificationSync);
        // The target is sent through convertTo0to1 and back so that the parameter's own range and
        // snapping apply to it. Both sides are then compared in real units, within 1e-3.
        EXPECT_NEAR (p.convertFrom0to1 (p.getValue()), p.convertFrom0to1 (p.convertTo0to1 ((float) target)), 1.0e-3);

        // Parameter to knob.
        p.setValueNotifyingHost (0.8f);
        EXPECT_NEAR (knob.getValue(), p.convertFrom0to1 (p.getValue()), 1.0e-3);
    }
}

// Runs a click-and-set round trip for each of the three toggle buttons bound to boolean
// parameters.
TEST_F (EditorTest, SwitchButtonsFollowTheirParametersBothWays)
{
    struct Switch
    {
        const char* parameterID;
        BarButton HalQuorvelAudioProcessorEditor::*button;
    };

    const Switch switches[] = {
        {ParameterIds::bypassOn, &HalQuorvelAudioProcessorEditor::bypassButton},
        {ParameterIds::autoGainOn, &HalQuorvelAudioProcessorEditor::autoGainButton},
        {ParameterIds::clarityOn, &HalQuorvelAudioProcessorEditor::clarityButton},
    };

    for (const auto& entry : switches)
    {
        SCOPED_TRACE (entry.parameterID);
        auto& button = editor.get()->*entry.button;
        // Without clicking-toggles-state, triggerClick would not flip the button and the parameter
        // would stay unchanged.
        EXPECT_TRUE (button.getClickingTogglesState());

        // The boolean parameter's normalised value is read as on when it is above 0.5.
        const auto before = parameter (entry.parameterID).getValue() > 0.5f;
        EXPECT_EQ (button.getToggleState(), before);

        button.triggerClick();
        // Runs the message loop for a while so that any asynchronous delivery finishes before the
        // parameter is read.
        runMessageLoop (20);
        EXPECT_EQ (parameter (entry.parameterID).getValue() > 0.5f, !before);

        // Writing the old value back both checks the parameter-to-button direction and restores
        // the state for the next entry.
        setReal (entry.parameterID, before ? 1.0f : 0.0f);
        EXPECT_EQ (button.getToggleState(), before);
    }
}

// Checks the slider's double-click return settings, the value it jumps back to, for the three
// extra-panel knobs and v3AmountKnob.
TEST_F (EditorTest, PanelKnobsAndTheTextureKnobResetToTheirDefaultsOnAltClick)
{
    struct Reset
    {
        InteractiveSlider HalQuorvelAudioProcessorEditor::*knob;
        double expected;
    };

    // The pairs are the expected return values, compared exactly with EXPECT_DOUBLE_EQ.
    const Reset resets[] = {
        {&HalQuorvelAudioProcessorEditor::outputHpfKnob, 0.0},
        {&HalQuorvelAudioProcessorEditor::globalMixKnob, 100.0},
        {&HalQuorvelAudioProcessorEditor::outputLpfKnob, 20001.0},
        {&HalQuorvelAudioProcessorEditor::v3AmountKnob, 1.0},
    };

    for (const auto& reset : resets)
    {
        auto& knob = editor.get()->*reset.knob;
        EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
        EXPECT_DOUBLE_EQ (knob.getDoubleClickReturnValue(), reset.expected);
    }

    // A range of 0 to 5 with step 0.01, so 1.0 and the next test's 0, 2.5 and 5 all lie on the
    // grid.
    EXPECT_DOUBLE_EQ (editor->v3AmountKnob.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (editor->v3AmountKnob.getMaximum(), 5.0);
    EXPECT_DOUBLE_EQ (editor->v3AmountKnob.getInterval(), 0.01);
}

// The knob must write processor->v3Amount synchronously on each move, with no message-loop run in
// between.
TEST_F (EditorTest, TheTextureKnobWritesItsAmountAtOnce)
{
    // Covers both range ends and the midpoint. Each pair holds the double given to the slider and
    // the float expected in the processor.
    for (const auto& [moved, stored] : {std::pair (2.5, 2.5f), std::pair (0.0, 0.0f), std::pair (5.0, 5.0f)})
    {
        editor->v3AmountKnob.setValue (moved, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (processor->v3Amount.load(), stored);
    }

    // The processor's own amount shows on the knob in a new window, without being written back.
    processor->setV3Amount (3.25f);
    // The new editor's constructor must load 3.25 from the processor into the knob.
    makeEditor();
    EXPECT_DOUBLE_EQ (editor->v3AmountKnob.getValue(), 3.25);
}

// Checks the corner flags, corner radii, styles and click behaviour of the buttons in the top bar
// and on the panels.
TEST_F (EditorTest, TheTopBarReadsAsOneSegmentedBarAndFourRoundButtons)
{
    // Collects the four corner flags in the order top-left, top-right, bottom-left, bottom-right
    // for a single array comparison.
    auto corners = [] (const BarButton& b) {
        return std::array<bool, 4>{b.roundTopLeft, b.roundTopRight, b.roundBottomLeft, b.roundBottomRight};
    };

    // The previous button rounds only its left corners and the next button only its right, with
    // the square display between them, so the three read as one bar.
    EXPECT_EQ (corners (editor->prevPresetButton), (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ (corners (editor->nextPresetButton), (std::array<bool, 4>{false, true, false, true}));
    EXPECT_FLOAT_EQ (editor->presetDisplayButton.cornerRadius, 0.0f);
    EXPECT_EQ (corners (editor->presetDisplayButton), (std::array<bool, 4>{false, false, false, false}));

    // These four stand apart as fully rounded grey buttons with a 12-pixel corner radius.
    for (auto* button : {&editor->slotAButton, &editor->slotBButton, &editor->extraPanelButton, &editor->bypassButton})
    {
        EXPECT_FLOAT_EQ (button->cornerRadius, 12.0f);
        EXPECT_EQ (corners (*button), (std::array<bool, 4>{true, true, true, true}));
        EXPECT_TRUE (button->greyStyle);
    }

    // The preset display fires on mouse down instead of on release.
    EXPECT_TRUE (editor->presetDisplayButton.getTriggeredOnMouseDown());
    EXPECT_TRUE ((bool) editor->presetDisplayButton.getProperties()["isPresetDisplay"]);
    EXPECT_TRUE (editor->extraPanelButton.getClickingTogglesState());
    EXPECT_TRUE (editor->bypassButton.getClickingTogglesState());
    EXPECT_FALSE (editor->slotAButton.getClickingTogglesState());
    EXPECT_FALSE (editor->prevPresetButton.getWantsKeyboardFocus());

    for (auto* button :
         {&editor->clipModeButton, &editor->cleanModeButton, &editor->clarityButton, &editor->autoGainButton,
          &editor->v3Button, &editor->manualButton, &editor->websiteButton, &editor->shortcutsButton})
    {
        EXPECT_TRUE (button->solidStyle);
        EXPECT_FALSE (button->darkOutline);
        EXPECT_EQ (corners (*button), (std::array<bool, 4>{true, true, true, true}));
    }
}

// Compares the editor's own paint output with a reference drawn directly from its background
// image.
TEST_F (EditorTest, PaintingDrawsTheBackgroundPictureStretchedOverTheWindow)
{
    // With every child hidden, only the editor's own painting shows.
    for (int i = 0; i < editor->getNumChildComponents(); ++i)
        editor->getChildComponent (i)->setVisible (false);

    // Hidden children are skipped by painting, so the snapshot holds only the editor's paint().
    const auto picture = snapshot (*editor);

    // A cleared ARGB image with a software backing, matching the editor's size so the pixels can
    // be compared one by one.
    juce::Image expected (juce::Image::ARGB, 752, 608, true, juce::SoftwareImageType());
    {
        juce::Graphics g (expected);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // The background is 1504 by 1216, exactly twice 752 by 608, so stretchToFit scales it down
        // 2:1 with high-quality resampling, as the editor must do.
        g.drawImage (editor->backgroundImage, expected.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }

    // Asserted after drawing but before any comparison, so an invalid image stops the test instead
    // of giving a misleading pixel mismatch.
    ASSERT_TRUE (editor->backgroundImage.isValid());
    EXPECT_EQ (editor->backgroundImage.getWidth(), 1504);
    EXPECT_EQ (editor->backgroundImage.getHeight(), 1216);
    // samePixels compares the snapshot with the reference.
    EXPECT_TRUE (samePixels (picture, expected));
    // A spot check at (400, 4) inside the top 60-pixel band, which must come out dark (brightness
    // below 0.3) and not just match the reference.
    EXPECT_LT (picture.getPixelAt (400, 4).getBrightness(), 0.3f) << "the dark top band";
}
