#pragma once

#include "engine/ParameterIds.h"
#include "state/BaselineText.h"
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

    //==============================================================================
    // A/B slots, change tracking and the live parameter state (state/)
    //==============================================================================
    static constexpr int numTrackedParameters = (int) ParameterIds::tracked.size();

    /** Stores the live state into the slot being left and applies the other slot's state. */
    void selectSlotA();
    void selectSlotB();

    /** Records the preset just loaded into the live state as the active slot's, with a new
        baseline; an empty key stands for the default key. */
    void setActiveSlotPresetKey (const juce::String& key);

    // A slot outside 0..1 makes these three do nothing.
    void recomputeDirtyMask (int slot);
    void ensureSlotBaseline (int slot);
    void captureSlotBaseline (int slot);

    // These clamp the slot to 0..1.
    void getSlotBaseline (int slot, std::vector<float>& out) const;
    bool isSlotBaselineValid (int slot) const;
    bool isSlotDirty (int slot) const;
    juce::String getSlotPresetKey (int slot) const;
    void setSlotMeta (int slot, const juce::String& key, bool dirty, bool baselineValid,
                      const std::vector<float>& baseline);
    bool setSlotState (int slot, const juce::MemoryBlock& block);
    bool getSlotState (int slot, juce::MemoryBlock& out);
    bool copySlot (int from, int to);
    bool resetSlotToDefault (int slot);

    bool presetKeyExists (const juce::String& key) const;
    juce::String getDefaultPresetKey() const;

    void ignoreParameterChangesFor (int milliseconds);
    void clearParameterChangeIgnoreWindow();
    bool isIgnoringParameterChanges() const;

    /** destination = the live state in normal form, or empty when the live tree is invalid. */
    void captureLiveState (juce::MemoryBlock& destination);
    /** Applies a state block to the live state, keeping the live bypass. False when the block is
        empty, unparsable or of another type; the live state is then unchanged. */
    bool applyStateBlock (const juce::MemoryBlock& block);
    bool isValidStateBlock (const juce::MemoryBlock& block) const;

    using SlotBaseline = std::array<std::atomic<float>, numTrackedParameters>;

    // The two slot blocks are guarded by slotLock, which is held only while a block is copied in
    // or out. The other slot fields are atomics: the change tracker writes them on whichever
    // thread changed a parameter while the editor reads them on the message thread.
    juce::MemoryBlock slotStateA, slotStateB;
    juce::SpinLock slotLock;
    SlotBaseline baselineA {}, baselineB {};
    std::atomic<bool> baselineValidA { false }, baselineValidB { false };
    std::atomic<int> dirtyMaskA { 0 }, dirtyMaskB { 0 };
    std::atomic<bool> isStateA { true };
    std::atomic<juce::uint32> ignoreParameterChangesUntil { 0 };
    /** Set once the inactive slot holds a state of this session: by the first prepareToPlay or
        by a host restore, whichever comes first. */
    std::atomic<bool> inactiveSlotSeeded { false };

private:
    void cacheParameterPointers();
    void renderBlock (juce::AudioBuffer<float>& buffer);

    //==============================================================================
    // A/B slots (state/)
    //==============================================================================
    int getActiveSlot() const { return isStateA.load() ? 0 : 1; }
    juce::MemoryBlock& getSlotBlock (int slot) { return slot == 0 ? slotStateA : slotStateB; }
    SlotBaseline& getBaseline (int slot) { return slot == 0 ? baselineA : baselineB; }
    const SlotBaseline& getBaseline (int slot) const { return slot == 0 ? baselineA : baselineB; }
    std::atomic<bool>& getBaselineValid (int slot) { return slot == 0 ? baselineValidA : baselineValidB; }
    const std::atomic<bool>& getBaselineValid (int slot) const { return slot == 0 ? baselineValidA : baselineValidB; }
    std::atomic<int>& getDirtyMask (int slot) { return slot == 0 ? dirtyMaskA : dirtyMaskB; }
    const std::atomic<int>& getDirtyMask (int slot) const { return slot == 0 ? dirtyMaskA : dirtyMaskB; }

    void selectSlot (int slot);
    void setSlotPresetKey (int slot, const juce::String& key);
    /** Whether tracked parameter `bit` shows another comparison text than the slot's baseline;
        fallbackValue stands in for a parameter the state does not hold. */
    bool differsFromBaseline (int slot, int bit, float fallbackValue);
    void raiseIgnoreWindowTo (juce::uint32 until);
    juce::ValueTree copyLiveTree();

    /** Gives the inactive slot the live state the first time the processor is prepared, unless
        a host restore has already filled the slots. */
    void seedInactiveSlotOnFirstPrepare();

    // Preset keys are strings that a host restore may replace while the editor reads them, so
    // they are only touched under this short lock.
    juce::String slotAPath, slotBPath;
    mutable juce::SpinLock slotKeyLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalQuorvelAudioProcessor)
};
