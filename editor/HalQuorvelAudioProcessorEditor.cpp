/*
 * Builds the plugin window and links each control to the processor's parameter state. The
 * constructor decodes the embedded backgrounds, then runs buildKnobs, buildPanels, buildTopBar and
 * buildOverlays in that order. It then syncs the bypass dimming and the toggle buttons with the
 * current parameter values and registers its listeners. Last, it starts the timer and sets the
 * size. The attachment helpers connect a control only when its parameter ID exists in the state;
 * otherwise the control is still shown but left unattached. The five switch IDs this constructor
 * listens to are the same five the destructor removes, so the two lists must change together.
 */
#include "editor/HalQuorvelAudioProcessorEditor.h"

#include "engine/ParameterIds.h"
#include "state/EmbeddedResources.h"
#include "ui/EmbeddedTypefaces.h"

namespace
{
const juce::Colour white{0xFFFFFFFF};
const juce::Colour black{0xFF000000};
const juce::Colour versionColour{0xFFD368AC};

// Heights used for the extra panel's button text, its knob readouts and its labels; the readout
// and label heights are separate constants even though both are 16.
constexpr float panelFontHeight = 15.0f;
constexpr float panelKnobReadoutHeight = 16.0f;
constexpr float panelLabelFontHeight = 16.0f;
constexpr float debugFontHeight = 10.5f;
constexpr float debugTextAlpha = 0.88f;
// Alpha of the black dim overlay while bypass is on, so about a fifth of the window still shows
// through.
constexpr float dimmedAlpha = 0.8f;
constexpr float buttonCornerRadius = 12.0f;

// Goes through juce::ImageCache, so a second decode of the same embedded data can be served from
// the cache; data that cannot be decoded gives an invalid image rather than an error.
juce::Image decodeEmbeddedImage (const char* data, int numBytes)
{
    return juce::ImageCache::getFromMemory (data, numBytes);
}
} // namespace

// Members are initialised in their declaration order in the class, whatever order this list shows;
// presetStore only borrows the processor's store through get().
HalQuorvelAudioProcessorEditor::HalQuorvelAudioProcessorEditor (HalQuorvelAudioProcessor& processorToEdit) :
    juce::AudioProcessorEditor (processorToEdit), audioProcessor (processorToEdit),
    presetStore (processorToEdit.presetStore.get()), presetDisplayButton ("Default", getMontserratMediumFont (17.0f)),
    prevPresetButton ("<", getMontserratMediumFont (18.0f)), nextPresetButton (">", getMontserratMediumFont (18.0f)),
    slotAButton ("A", getMontserratMediumFont (18.0f)), slotBButton ("B", getMontserratMediumFont (18.0f)),
    extraPanelButton ("+", getMontserratMediumFont (23.0f)), bypassButton ("BYP", getMontserratMediumFont (18.0f)),
    logoPanelHitbox ("logoPanelToggleHitbox"), manualButton ("MANUAL", getMontserratMediumFont (panelFontHeight)),
    websiteButton ("WEBSITE", getMontserratMediumFont (panelFontHeight)),
    shortcutsButton ("SHORTCUTS", getMontserratMediumFont (panelFontHeight)),
    clipModeButton ("SAFE", getMontserratMediumFont (panelFontHeight)),
    cleanModeButton ("CLEAN", getMontserratMediumFont (panelFontHeight)),
    clarityButton ("CLARITY", getMontserratMediumFont (panelFontHeight)),
    autoGainButton ("AUTO GAIN", getMontserratMediumFont (panelFontHeight)),
    v3Button ("V3", getMontserratMediumFont (panelFontHeight)), autoCloseListener (*this), levelMeter (processorToEdit)
{
    // Children without their own look-and-feel draw with quorLookAndFeel through this parent; the
    // destructor clears it last, after every child has been detached from its own.
    setLookAndFeel (&quorLookAndFeel);
    // showStateMenu applies this to each A/B menu call-out; it must outlive any call-out that
    // still uses it.
    calloutLookAndFeel = std::make_unique<TransparentCalloutLaf_Global>();
    audioProcessor.addChangeListener (this);
    // The true flag makes autoCloseListener receive mouse events from every nested child, not only
    // from the editor itself.
    addMouseListener (&autoCloseListener, true);

    backgroundImage = decodeEmbeddedImage (BinaryData::QUOR_BG_png, BinaryData::QUOR_BG_pngSize);
    quorterBackground.setImage (
        decodeEmbeddedImage (BinaryData::QUOR_BG_QUORTER_png, BinaryData::QUOR_BG_QUORTER_pngSize));
    cleanBackground.setImage (decodeEmbeddedImage (BinaryData::QUOR_BG_CLEAN_png, BinaryData::QUOR_BG_CLEAN_pngSize));

    // These two backgrounds are added before any other child, so they stay beneath everything
    // added by the build steps.
    for (auto* background : {&quorterBackground, &cleanBackground})
    {
        addAndMakeVisible (*background);
        background->setBounds (0, 0, getWidth(), getHeight());
    }

    // Each addAndMakeVisible puts its child on top, so this order sets the initial stacking: the
    // overlays and the level meter, added last, start above the knobs, panels and bar.
    buildKnobs();
    buildPanels();
    buildTopBar();
    buildOverlays();

    // The dim overlay is set from the bypass value right away, so a bypassed instance opens
    // already dimmed; with no bypass parameter, the overlay stays hidden as buildOverlays left it.
    if (auto* bypass = audioProcessor.parameterState.getParameter (ParameterIds::bypassOn))
    {
        bypassActive = bypass->getValue() > 0.5f;
        dimOverlay.setAlpha (bypassActive ? dimmedAlpha : 0.0f);
        dimOverlay.setVisible (bypassActive);
    }

    // The label follows the toggle state: "-" while the button is toggled on, "+" otherwise.
    extraPanelButton.setText (extraPanelButton.getToggleState() ? "-" : "+");

    // These refreshes run only after every button and panel exists, because they read parameters
    // and restyle those components.
    refreshClipModeButton();
    refreshCleanModeButton();
    refreshClarityButton();
    refreshV3Controls();
    refreshCleanModeVisuals (false);

    // The key listener is owned here; the destructor removes it from the editor before resetting
    // the pointer.
    infoKeyListener = std::make_unique<InfoKeyListener> (*this);
    addKeyListener (infoKeyListener.get());

    // The editor listens only to these five switches; any ID added here must also be removed in
    // the destructor.
    for (const auto* id : {ParameterIds::bypassOn, ParameterIds::cleanMode, ParameterIds::clipMode,
                           ParameterIds::clarityOn, ParameterIds::autoGainOn})
        audioProcessor.parameterState.addParameterListener (id, this);

    // Stores the processor's current preset and feature change counters in the editor's last-seen
    // fields before the timer starts.
    lastPresetCounter = audioProcessor.presetChangeCounter.load();
    lastFeatureCounter = audioProcessor.featureChangeCounter.load();

    refreshPresetDisplay();
    startTimer (timerIntervalMs);
    // The size is set last, so the resize that JUCE triggers when the size changes lays out
    // children that all exist already.
    setSize (editorWidth, editorHeight);
}

//==============================================================================
void HalQuorvelAudioProcessorEditor::buildKnobs()
{
    // Holds references, so a single loop can configure each knob and assign its attachment member
    // in place.
    struct MainKnob
    {
        InteractiveSlider& knob;
        const char* parameterID;
        const char* colourKey;
        float readoutHeight;
        SliderAttachment& attachment;
    };

    // The six coloured mix knobs get 26-point readouts and the six utility knobs get 14. For
    // example, the lowCutFreq entry produces a black knob with a 14-point readout.
    const MainKnob mainKnobs[] = {
        {fetMixKnob, ParameterIds::fetMix, "pink", 26.0f, fetMixAttachment},
        {tubeMixKnob, ParameterIds::tubeMix, "red", 26.0f, tubeMixAttachment},
        {tapeMixKnob, ParameterIds::tapeMix, "orange", 26.0f, tapeMixAttachment},
        {sslMixKnob, ParameterIds::sslMix, "green", 26.0f, sslMixAttachment},
        {ureiMixKnob, ParameterIds::ureiMix, "yellow", 26.0f, ureiMixAttachment},
        {neveMixKnob, ParameterIds::neveMix, "blue", 26.0f, neveMixAttachment},
        {inputGainKnob, ParameterIds::inputGain, "black", 14.0f, inputGainAttachment},
        {lowCutFreqKnob, ParameterIds::lowCutFreq, "black", 14.0f, lowCutFreqAttachment},
        {depthGainKnob, ParameterIds::depthGain, "black", 14.0f, depthGainAttachment},
        {toneTiltKnob, ParameterIds::toneTilt, "black", 14.0f, toneTiltAttachment},
        {highCutFreqKnob, ParameterIds::highCutFreq, "black", 14.0f, highCutFreqAttachment},
        {outputGainKnob, ParameterIds::outputGain, "white", 14.0f, outputGainAttachment},
    };

    for (const auto& entry : mainKnobs)
    {
        setupKnob (entry.knob, entry.colourKey, entry.readoutHeight);

        // Only the low-cut and high-cut knobs show whole numbers and carry a filter tag: low cut
        // is tagged "hpf" and high cut "lpf".
        if (&entry.knob == &lowCutFreqKnob || &entry.knob == &highCutFreqKnob)
        {
            entry.knob.getProperties().set ("integerDisplay", true);
            entry.knob.getProperties().set ("filterParam", &entry.knob == &lowCutFreqKnob ? "hpf" : "lpf");
        }

        // An unknown parameter ID yields an empty attachment, so the knob is drawn but moves
        // nothing.
        entry.attachment = makeSliderAttachment (audioProcessor.parameterState, entry.parameterID, entry.knob);
    }

    // The white knob needs a dark readout.
    outputGainKnob.setColour (juce::Slider::textBoxTextColourId, black);
}

void HalQuorvelAudioProcessorEditor::buildPanels()
{
    // The panels start hidden and non-opaque, so the editor's backgrounds paint through them when
    // they are shown.
    for (auto* panel : {&extraPanel, &developerPanel, &logoPanel})
    {
        addAndMakeVisible (*panel);
        panel->setOpaque (false);
        panel->setVisible (false);
    }

    // The hitbox has no text and takes no keyboard focus. Its own look-and-feel is owned here, and
    // the destructor detaches it before deleting it.
    addAndMakeVisible (logoPanelHitbox);
    logoPanelHitbox.setButtonText ({});
    logoPanelHitbox.setWantsKeyboardFocus (false);
    hitboxLookAndFeel = makeHitboxLookAndFeel();
    logoPanelHitbox.setLookAndFeel (hitboxLookAndFeel.get());
    logoPanelHitbox.onClick = [this] { toggleLogoPanel(); };

    // Only the editor listens to these two mode buttons; no parameter attachment drives them.
    for (auto* modeButton : {&clipModeButton, &cleanModeButton})
    {
        extraPanel.addAndMakeVisible (*modeButton);
        modeButton->addListener (this);
    }

    addPanelToggle (clarityButton, ParameterIds::clarityOn, clarityAttachment);
    addPanelToggle (autoGainButton, ParameterIds::autoGainOn, autoGainAttachment);

    addDeveloperButton (v3Button);

    // This knob is not tied to the parameter state. It starts from the processor's atomic v3Amount
    // without a notification, and onValueChange is set afterwards, so only later user changes
    // reach setV3Amount. Its range is 0 to 5 in 0.01 steps, and a double-click returns it to 1.0.
    developerPanel.addAndMakeVisible (v3AmountKnob);
    v3AmountKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    v3AmountKnob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    v3AmountKnob.getProperties().set ("knob_type", "white");
    v3AmountKnob.getProperties().set ("valueSuffix", "x");
    v3AmountKnob.readoutFontHeight = panelKnobReadoutHeight;
    v3AmountKnob.setColour (juce::Slider::textBoxTextColourId, black);
    v3AmountKnob.setRange (0.0, 5.0, 0.01);
    v3AmountKnob.setDoubleClickReturnValue (true, 1.0);
    v3AmountKnob.setValue ((double) audioProcessor.v3Amount.load(), juce::dontSendNotification);
    v3AmountKnob.onValueChange = [this] { audioProcessor.setV3Amount ((float) v3AmountKnob.getValue()); };

    developerPanel.addAndMakeVisible (v3AmountLabel);
    v3AmountLabel.setText ("v3 amt", juce::dontSendNotification);
    v3AmountLabel.setFont (getMontserratMediumFont (panelLabelFontHeight));
    v3AmountLabel.setColour (juce::Label::textColourId, white);
    v3AmountLabel.setJustificationType (juce::Justification::centred);
    v3AmountLabel.setInterceptsMouseClicks (false, false);

    // The debug label is created empty and ignores clicks, so it never blocks the v3 controls
    // beneath it.
    developerPanel.addAndMakeVisible (debugLabel);
    debugLabel.setFont (getMontserratMediumFont (debugFontHeight));
    debugLabel.setColour (juce::Label::textColourId, white.withAlpha (debugTextAlpha));
    debugLabel.setJustificationType (juce::Justification::topLeft);
    debugLabel.setInterceptsMouseClicks (false, false);

    for (auto* logoButton : {&manualButton, &websiteButton, &shortcutsButton})
    {
        logoPanel.addAndMakeVisible (*logoButton);
        logoButton->addListener (this);
    }

    // The panel knob is set up first and attached afterwards, so its double-click default comes
    // from the parameter even when no attachment is made.
    addPanelKnob (outputHpfKnob, ParameterIds::outputHpf);
    outputHpfAttachment = makeSliderAttachment (audioProcessor.parameterState, ParameterIds::outputHpf, outputHpfKnob);
    addPanelLabel (outputHpfLabel, "hpf");

    addPanelKnob (globalMixKnob, ParameterIds::globalMix);
    globalMixKnob.getProperties().set ("valueSuffix", "%");
    globalMixAttachment = makeSliderAttachment (audioProcessor.parameterState, ParameterIds::globalMix, globalMixKnob);
    addPanelLabel (globalMixLabel, "mix");

    addPanelKnob (outputLpfKnob, ParameterIds::outputLpf);
    outputLpfAttachment = makeSliderAttachment (audioProcessor.parameterState, ParameterIds::outputLpf, outputLpfKnob);
    addPanelLabel (outputLpfLabel, "lpf");

    extraPanel.addAndMakeVisible (versionLabel);
    // The shown version comes from the JucePlugin_VersionString build macro.
    versionLabel.setText ("Quorvel v" + juce::String (JucePlugin_VersionString), juce::dontSendNotification);
    versionLabel.setFont (getMontserratBoldFont (16.0f));
    versionLabel.setColour (juce::Label::textColourId, versionColour);
    versionLabel.setJustificationType (juce::Justification::centred);
    versionLabel.setInterceptsMouseClicks (false, false);
}

void HalQuorvelAudioProcessorEditor::buildTopBar()
{
    for (auto* browseButton : {&prevPresetButton, &nextPresetButton})
    {
        addTopBarButton (*browseButton, false);
        browseButton->lightText = true;
        browseButton->setWantsKeyboardFocus (false);
        browseButton->repaint();
    }

    addTopBarButton (presetDisplayButton, false);
    presetDisplayButton.lightText = true;
    presetDisplayButton.repaint();
    // The preset display reacts on mouse-down rather than on release.
    presetDisplayButton.setTriggeredOnMouseDown (true);
    presetDisplayButton.getProperties().set ("isPresetDisplay", true);

    addTopBarButton (slotAButton, false);
    addTopBarButton (slotBButton, false);
    refreshSlotButtons();
    // A right-click opens the A/B menu for that slot, anchored to the button that was clicked.
    slotAButton.onRightClick = [this] (const juce::MouseEvent&) { showStateMenu (0, &slotAButton); };
    slotBButton.onRightClick = [this] (const juce::MouseEvent&) { showStateMenu (1, &slotBButton); };

    // Of the top-bar buttons, only the extra-panel and bypass buttons flip their toggle state on
    // click.
    addTopBarButton (extraPanelButton, true);
    extraPanelButton.onClick = [this] { onExtraPanelButtonClicked(); };
    addTopBarButton (bypassButton, true);

    for (auto* button : {&prevPresetButton, &nextPresetButton, &presetDisplayButton, &slotAButton, &slotBButton,
                         &extraPanelButton, &bypassButton})
    {
        button->greyStyle = true;
        button->repaint();
        button->setCornerRadius (buttonCornerRadius);
    }

    // "<", the display and ">" read as one segmented bar.
    prevPresetButton.roundTopRight = prevPresetButton.roundBottomRight = false;
    prevPresetButton.repaint();
    nextPresetButton.roundTopLeft = nextPresetButton.roundBottomLeft = false;
    nextPresetButton.repaint();
    // With no corner radius, the display's square edges meet the squared inner sides of "<" and
    // ">".
    presetDisplayButton.setCornerRadius (0.0f);

    for (auto* button : {&clipModeButton, &cleanModeButton, &clarityButton, &autoGainButton, &v3Button, &manualButton,
                         &websiteButton, &shortcutsButton})
    {
        button->solidStyle = true;
        button->repaint();
        button->setCornerRadius (buttonCornerRadius);
        button->setDarkOutline (false);
    }

    // The manual and website buttons always show the off colours; the shortcuts button gets its
    // colours from its own refresh.
    applyColourSet (manualButton, toggleColours (false));
    applyColourSet (websiteButton, toggleColours (false));
    refreshShortcutsButton();

    // Bypass is attached only when the parameter exists; otherwise the button toggles only itself.
    if (audioProcessor.parameterState.getParameter (ParameterIds::bypassOn) != nullptr)
        bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            audioProcessor.parameterState, ParameterIds::bypassOn, bypassButton);
}

void HalQuorvelAudioProcessorEditor::buildOverlays()
{
    // The dim overlay starts hidden and passes clicks through, so the controls stay usable while
    // bypass dims them.
    addChildComponent (dimOverlay);
    dimOverlay.setInterceptsMouseClicks (false, false);
    dimOverlay.fillColour = black;
    dimOverlay.setCornerRadius (0.0f);

    addChildComponent (presetFlashOverlay);
    presetFlashOverlay.fillColour = white;
    presetFlashOverlay.setCornerRadius (0.0f);

    // The level meter is the last child added, so it starts at the top of the stacking order.
    addAndMakeVisible (levelMeter);
    levelMeter.setOpaque (false);
}

//==============================================================================
void HalQuorvelAudioProcessorEditor::setupKnob (InteractiveSlider& knob, const juce::String& colourKey,
                                                float readoutHeight)
{
    addAndMakeVisible (knob);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.getProperties().set ("knob_type", colourKey);
    knob.readoutFontHeight = readoutHeight;
    knob.setColour (juce::Slider::textBoxTextColourId, white);
}

// The state's undoManager is passed on, so knob gestures enter its undo history when the state has
// one. An unknown ID returns an empty pointer.
HalQuorvelAudioProcessorEditor::SliderAttachment
HalQuorvelAudioProcessorEditor::makeSliderAttachment (juce::AudioProcessorValueTreeState& state,
                                                      const juce::String& parameterID, juce::Slider& knob)
{
    if (auto* parameter = state.getParameter (parameterID))
        return std::make_unique<juce::SliderParameterAttachment> (*parameter, knob, state.undoManager);

    return {};
}

std::unique_ptr<HalvrenHitboxLNF> HalQuorvelAudioProcessorEditor::makeHitboxLookAndFeel()
{
    return std::make_unique<HalvrenHitboxLNF>();
}

void HalQuorvelAudioProcessorEditor::addTopBarButton (BarButton& button, bool clickingToggles)
{
    addAndMakeVisible (button);
    button.addListener (this);
    button.setClickingTogglesState (clickingToggles);
}

// Panel knobs are white, show whole numbers and are tagged "hpf" or "lpf" only for the two output
// filter IDs. A double-click returns the knob to the parameter's default, converted from its 0 to
// 1 form into the knob's real range.
void HalQuorvelAudioProcessorEditor::addPanelKnob (InteractiveSlider& knob, const juce::String& parameterID)
{
    extraPanel.addAndMakeVisible (knob);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    auto& knobProperties = knob.getProperties();
    knobProperties.set ("knob_type", "white");
    knobProperties.set ("integerDisplay", true);

    if (parameterID == ParameterIds::outputHpf)
        knobProperties.set ("filterParam", "hpf");
    else if (parameterID == ParameterIds::outputLpf)
        knobProperties.set ("filterParam", "lpf");

    knob.readoutFontHeight = panelKnobReadoutHeight;
    knob.setColour (juce::Slider::textBoxTextColourId, black);

    if (auto* parameter = audioProcessor.parameterState.getParameter (parameterID))
        knob.setDoubleClickReturnValue (true, (double) parameter->convertFrom0to1 (parameter->getDefaultValue()));
}

void HalQuorvelAudioProcessorEditor::addPanelLabel (juce::Label& label, const juce::String& text)
{
    extraPanel.addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setFont (getMontserratMediumFont (panelLabelFontHeight));
    label.setColour (juce::Label::textColourId, white);
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
}

// Clicking flips the toggle, and the editor is also registered as a listener, so the attachment
// and the editor both see each click when the parameter exists.
void HalQuorvelAudioProcessorEditor::addPanelToggle (BarButton& button, const juce::String& parameterID,
                                                     ButtonAttachment& attachment)
{
    extraPanel.addAndMakeVisible (button);
    button.addListener (this);
    button.setClickingTogglesState (true);

    if (audioProcessor.parameterState.getParameter (parameterID) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            audioProcessor.parameterState, parameterID, button);
}

void HalQuorvelAudioProcessorEditor::addDeveloperButton (BarButton& button)
{
    developerPanel.addAndMakeVisible (button);
    button.addListener (this);
}

// A switch counts as on only when its normalised value is strictly above 0.5: 1.0 reads on, while
// exactly 0.5 reads off. A missing parameter always reads off.
bool HalQuorvelAudioProcessorEditor::isSwitchOn (const juce::String& parameterID) const
{
    const auto* parameter = audioProcessor.parameterState.getParameter (parameterID);
    return parameter != nullptr && parameter->getValue() > 0.5f;
}

// isStateA true maps to slot 0 (A), and false to slot 1 (B).
int HalQuorvelAudioProcessorEditor::getActiveSlot() const { return audioProcessor.isStateA.load() ? 0 : 1; }

// Returns a new editor for the processor, and the caller takes ownership of it.
juce::AudioProcessorEditor* HalQuorvelAudioProcessor::createEditor()
{
    return new HalQuorvelAudioProcessorEditor (*this);
}
