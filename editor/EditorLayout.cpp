#include "editor/HalQuorvelAudioProcessorEditor.h"

// The window has one fixed size; every control sits at a fixed place that matches the knob
// discs, captions and meter frame of the background pictures.

void HalQuorvelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void HalQuorvelAudioProcessorEditor::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    // Top bar: "<", the display and ">" form one bar; A, B, "+" and BYP stand apart.
    prevPresetButton.setBounds (172, 15, 34, 34);
    presetDisplayButton.setBounds (206, 15, 266, 34);
    nextPresetButton.setBounds (472, 15, 34, 34);
    slotAButton.setBounds (518, 15, 34, 34);
    slotBButton.setBounds (558, 15, 34, 34);
    extraPanelButton.setBounds (606, 15, 34, 34);
    bypassButton.setBounds (654, 15, 50, 34);

    // Two rows of three large saturation knobs.
    constexpr int largeKnobSize = 128;
    InteractiveSlider* largeKnobs[2][3] = {{&fetMixKnob, &tubeMixKnob, &tapeMixKnob},
                                           {&sslMixKnob, &ureiMixKnob, &neveMixKnob}};

    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            largeKnobs[row][column]->setBounds (48 + 160 * column, 112 + 192 * row, largeKnobSize, largeKnobSize);

    // The small knobs along the bottom; the output knob stands apart under the meter.
    constexpr int smallKnobSize = 64;
    InteractiveSlider* smallKnobs[] = {&inputGainKnob, &lowCutFreqKnob, &depthGainKnob, &toneTiltKnob,
                                       &highCutFreqKnob};

    for (int i = 0; i < 5; ++i)
        smallKnobs[i]->setBounds (48 + 96 * i, 480, smallKnobSize, smallKnobSize);

    outputGainKnob.setBounds (552, 480, smallKnobSize, smallKnobSize);
    levelMeter.setBounds (560, 128, 48, 272);

    logoPanelHitbox.setBounds (32, 0, 128, 64);

    logoPanel.setBounds (8, 72, 240, 288);
    manualButton.setBounds (56, 152, 128, 32);
    websiteButton.setBounds (56, 192, 128, 32);
    shortcutsButton.setBounds (56, 232, 128, 32);

    extraPanel.setBounds (504, 72, 240, 328);
    cleanModeButton.setBounds (56, 24, 128, 32);
    clipModeButton.setBounds (56, 64, 128, 32);
    clarityButton.setBounds (56, 104, 128, 32);
    autoGainButton.setBounds (56, 144, 128, 32);

    InteractiveSlider* panelKnobs[] = {&outputHpfKnob, &globalMixKnob, &outputLpfKnob};
    juce::Label* panelLabels[] = {&outputHpfLabel, &globalMixLabel, &outputLpfLabel};

    for (int i = 0; i < 3; ++i)
    {
        panelKnobs[i]->setBounds (16 + 72 * i, 192, smallKnobSize, smallKnobSize);
        panelLabels[i]->setBounds (16 + 72 * i, 264, smallKnobSize, 16);
    }

    versionLabel.setBounds (16, 296, 208, 16);

    developerPanel.setBounds (504, 72, 240, 328);
    v3Button.setBounds (56, 24, 128, 32);
    v3AmountKnob.setBounds (88, 192, smallKnobSize, smallKnobSize);
    v3AmountLabel.setBounds (88, 264, smallKnobSize, 16);
    debugLabel.setBounds (16, 284, 208, 40);

    quorterBackground.setBounds (0, 0, width, height);
    cleanBackground.setBounds (0, 0, width, height);
    dimOverlay.setBounds (0, topBarHeight, width, juce::jmax (0, height - topBarHeight));

    updateZOrder();
}
