#pragma once

#include "engine/ParameterIds.h"
#include "state/PresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

/** The Quorvel audio processor: owns the parameters, the DSP engine, the A/B slots and the preset
    store, and tells the editor when slot, preset or feature state changed.
*/
class HalQuorvelAudioProcessor : public juce::AudioProcessor,
                                 public juce::ChangeBroadcaster,
                                 public juce::AudioProcessorValueTreeState::Listener,
                                 public juce::AsyncUpdater
{
public:
    HalQuorvelAudioProcessor();
    ~HalQuorvelAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    //==============================================================================
    /** Ask for one change message on the message thread; callable from any thread. */
    void notifyStateChanged();
    /** As notifyStateChanged, after counting a change of slot or preset state. */
    void notifyDirtyStateChanged();
    /** As notifyStateChanged, after counting a change of an editor feature (the texture switch). */
    void notifyFeatureStateChanged();

    void setV3Enabled (bool on);
    void setV3Amount (float amount);
    float getOutputPeakDb (int channel) const;

    //==============================================================================
    juce::AudioProcessorValueTreeState parameterState;

    /** The preset library on disk. Declared after the state it saves and loads, so it goes first. */
    std::unique_ptr<PresetStore> presetStore;

    std::array<std::atomic<float>, 2> outputPeakDb;
    std::atomic<bool> v3Enabled { false };
    std::atomic<float> v3Amount { 1.0f };
    std::atomic<bool> uiShortcutsEnabled { true };
    std::atomic<int> featureChangeCounter { 0 };
    std::atomic<int> presetChangeCounter { 0 };
    std::atomic<bool> updatePending { false };

    int maxBlockSize = 0;

    /** Raw (denormalised) parameter values for the audio thread, in ParameterIds::all order. */
    std::array<std::atomic<float>*, ParameterIds::numParameters> rawParameterValues {};

    std::vector<juce::String> trackedParameterIds;
    std::unordered_map<juce::String, int> trackedParameterIndex;

    static constexpr float silentLevelDb = -100.0f;

private:
    void cacheParameterPointers();
    void renderBlock (juce::AudioBuffer<float>& buffer);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalQuorvelAudioProcessor)
};
