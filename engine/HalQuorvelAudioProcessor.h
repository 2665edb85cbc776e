#pragma once

#include "engine/AutoGainState.h"
#include "engine/BuilderWakeSignal.h"
#include "engine/CoeffBundle.h"
#include "engine/CoeffBundleMailbox.h"
#include "engine/ParameterIds.h"
#include "engine/dsp/FilterBanks.h"
#include "engine/dsp/LinearSmoother.h"
#include "engine/render/BlockParameters.h"
#include "state/BaselineText.h"
#include "state/PresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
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
    /** "bypassOn": the host's bypass switch is the plug-in's own crossfading bypass. */
    juce::AudioProcessorParameter* getBypassParameter() const override;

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

    /** "bypassOn", looked up once: the host's wrapper asks for it on every block. */
    juce::AudioProcessorParameter* const bypassParameter;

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

    /** The current raw value of a parameter through its cached pointer (0 if it has none). */
    float readRawParameter (ParameterIds::Index index) const noexcept
    {
        const auto* value = rawParameterValues[(size_t) index];
        return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
    }

    //==============================================================================
    // Coefficient builder. The audio thread asks for new coefficient sets of the eleven banks
    // that follow the saturation amounts; a background thread designs them and publishes them
    // as one immutable bundle, which the audio thread picks up at the start of a block.

    /** Audio thread, once per block: requests a rebuild when the sample rate has moved by more
        than 1e-6 Hz or another input by more than 0.001 since the last request. */
    void updateCoefficientInputs (const CoefficientInputs&) noexcept;

    /** Hands the inputs to the builder and wakes it; never waits for the build. */
    void requestCoefficientRebuild (const CoefficientInputs&) noexcept;

    /** Builder thread: designs a bundle from the latest inputs and publishes it. */
    void buildCoefficientBundle();

    /** Makes a bundle the newest one; a published bundle that was not taken yet is dropped. The
        serial names the request whose inputs the bundle was designed from. */
    void publishCoefficientBundle (std::shared_ptr<CoeffBundle> bundle, std::uint64_t requestSerial);
    /** As above, for a bundle that answers the latest request. */
    void publishCoefficientBundle (std::shared_ptr<CoeffBundle> bundle);

    /** Audio thread, at the start of a block: gives a newly published bundle's sets to the
        filter banks. A bundle asked for before the latest prepareToPlay is dropped unused: it was
        designed for the old sample rate. In a non-realtime render the block also gets the bundle
        that the previous block asked for, designing it here if the builder has not delivered it
        yet, so that every offline render of a session is the same. Otherwise it does nothing
        when no bundle is waiting, and never allocates, frees or waits. */
    void applyPendingCoefficients();

    /** Sleeps until a rebuild is requested (looking at least once a second) and builds it. */
    class CoeffBuilderThread : public juce::Thread
    {
    public:
        explicit CoeffBuilderThread (HalQuorvelAudioProcessor& processorToBuildFor);
        void run() override;

    private:
        HalQuorvelAudioProcessor& processor;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoeffBuilderThread)
    };

    CoefficientInputs coefficientInputs;
    /** The number of the request that wrote coefficientInputs; under coefficientInputLock too. */
    std::uint64_t coefficientInputSerial = 0;
    juce::SpinLock coefficientInputLock;
    std::atomic<bool> rebuildRequested { false };
    BuilderWakeSignal builderWakeEvent;
    std::unique_ptr<CoeffBuilderThread> builderThread;
    /** Published bundles on their way to the filters, and spent ones on their way back. */
    CoeffBundleMailbox coefficientBundle;
    /** The inputs of the last request; audio thread and preparation only. */
    CoefficientInputs lastRequestedInputs { 0.0f, notANumber, notANumber, notANumber, notANumber, notANumber };
    // Request numbers, audio thread and preparation only: of the last request, of the request
    // the latest preparation made, and of the bundle the banks hold.
    std::uint64_t lastRequestSerial = 0, preparationRequestSerial = 0, appliedRequestSerial = 0;

    //==============================================================================
    // DSP state. Sized and seeded by prepareToPlay, then owned by the audio thread; nothing
    // else may touch it while blocks are processed. Public so that the renderer's stages and
    // the engine tests can reach it; it is not an interface for the editor or the state code.

    /** The sample rate everything below was prepared for. A host rate of 0 or below (or not a
        number) is replaced by fallbackSampleRate so the engine never divides by it. */
    double currentSampleRate = fallbackSampleRate;
    static constexpr double fallbackSampleRate = 44100.0;

    CutFilterBank inputHighPass, inputLowPass, outputHighPass, outputLowPass;

    IIRFilterBank tiltBrightLowShelf, tiltBrightHighShelf, tiltDarkLowShelf, tiltDarkHighShelf;
    IIRFilterBank clarityBrightShelf, clarityDarkShelf;
    IIRFilterBank depthShelf;
    IIRFilterBank tapePreEmphasis, tapeDeEmphasis, tapeHighPass, tapeShelf4k, tapeShelf10k, tapeMidPeak;
    IIRFilterBank tapeLowPeak, tapeHeadBump;
    IIRFilterBank punchPeak, tubePeak, warmthHighPeak, warmthLowPeak;
    IIRFilterBank fetDcBlocker;
    /** One filter for the summed channels, not a bank. */
    IirFilter tapeDetectorHighPass;

    juce::AudioBuffer<float> dryBuffer;

    /** The smoothed parameters the renderer reads per sample, each with a buffer of its own that
        holds its values while it ramps (BlockSettings has one value of each). */
    enum BlockValue
    {
        inputGainValues,
        outputGainValues,
        tubeMixValues,
        tapeMixValues,
        fetMixValues,
        punchMixValues,
        quorMixValues,
        warmthMixValues,
        clarityWeightValues,
        effectiveTapeValues,
        globalMixValues,
        bypassGainValues,
        satTrimValues,
        quorWeightValues,
        quorterWeightValues,
        cleanWeightValues,
        inputTrimValues,
        outputTrimValues,
        toneValues,
        lowCutFreqValues,
        highCutFreqValues,
        outputHpfFreqValues,
        outputLpfFreqValues,
        lowCutOnValues,
        highCutOnValues,
        outputHpfOnValues,
        outputLpfOnValues,
        numBlockBuffers
    };
    static_assert (numBlockBuffers == 27, "one buffer for each of the 27 per-sample values of a block");

    std::array<std::vector<float>, numBlockBuffers> blockBuffers;
    std::vector<float> autoGainBuffer;

    /** What each of the scratch buffers holds. */
    enum ScratchIndex
    {
        tubeDriveScratch,
        tubeMakeUpScratch,
        fetMakeUpScratch,
        punchDriveScratch,
        punchMakeUpScratch,
        quorDriveScratch,
        quorMakeUpScratch,
        warmthMakeUpScratch,
        limiterReleaseScratch,
        limiterWeightScratch,
        // TAPE's input while the chain runs in one loop with its detector after it.
        tapeInputLeftScratch,
        tapeInputRightScratch,
        numScratchBuffers
    };

    /** Sized by preparation for the longest block, as the block buffers are. */
    std::array<std::vector<float>, numScratchBuffers> scratchBuffers;

    LinearSmoother inputGainSmooth, outputGainSmooth, depthSmooth, toneSmooth;
    LinearSmoother lowCutFreqSmooth, highCutFreqSmooth, outputHpfFreqSmooth, outputLpfFreqSmooth;
    LinearSmoother lowCutOnSmooth, highCutOnSmooth, outputHpfOnSmooth, outputLpfOnSmooth;
    LinearSmoother globalMixSmooth, bypassGainSmooth, satTrimSmooth;
    LinearSmoother quorWeightSmooth, quorterWeightSmooth, cleanWeightSmooth;
    LinearSmoother inputHpfQSmooth, inputTrimSmooth, outputTrimSmooth;
    LinearSmoother limiterOnSmooth, limiterReleaseSmooth;
    LinearSmoother tubeMixSmooth, tapeMixSmooth, fetMixSmooth, punchMixSmooth, quorMixSmooth, warmthMixSmooth;
    LinearSmoother clarityWeightSmooth, effectiveTapeSmooth;
    /** Slow (90 ms) copies of the amounts that drive the coefficient builder. */
    LinearSmoother tapeDriveSlow, tapeMixSlow, tubeMixSlow, punchMixSlow, warmthMixSlow;

    /** One smoothed value of the renderer: its smoother, its ramp time and its target, worked out
        from a Source alone. Preparation snaps the smoother to that target and a block's set-up
        sets it, both from the tables below, so the two cannot drift apart. */
    template <typename Source>
    struct SmoothedValue
    {
        const char* name;
        LinearSmoother HalQuorvelAudioProcessor::*smoother;
        double rampSeconds;
        float (*target) (const Source&);
    };

    /** The rows of a table of smoothed values; its length is the number of rows written. */
    template <typename Source>
    struct SmoothedValueTable
    {
        const SmoothedValue<Source>* rows;
        size_t size;

        const SmoothedValue<Source>* begin() const noexcept { return rows; }
        const SmoothedValue<Source>* end() const noexcept { return rows + size; }
    };

    /** The values whose targets follow the parameter snapshot alone, set again only in a block
        in which a parameter moved (SmoothedValues.cpp). */
    static const SmoothedValueTable<BlockParameters> parameterSmoothedValues;
    /** The values whose targets read the processor's own state, which the renderer steps or works
        out in every block (TAPE's switch, the limiter release): set in every block. */
    static const SmoothedValueTable<HalQuorvelAudioProcessor> perBlockSmoothedValues;

    /** The target of a smoother of parameterSmoothedValues for the parameters. */
    static float parameterSmoothedTarget (LinearSmoother HalQuorvelAudioProcessor::*smoother,
                                          const BlockParameters&) noexcept;

    // TAPE
    static constexpr int tapeCutoffTableSize = 257;
    /** One-pole low-pass coefficients from 18000 Hz (entry 0) down to 12000 Hz (entry 256). */
    std::array<float, tapeCutoffTableSize> tapeCutoffTable {};
    float tapeTableScale = 0.0f;
    std::vector<float> tapeSatEnvelope, tapeLowpassState;
    float tapeEnvelopeAttackPole = 0.0f;  // 0.5 ms
    float tapeEnvelopeReleasePole = 0.0f; // 10 ms
    float driftPole = 0.0f;               // 1000 ms
    juce::Random driftRandom { 1 };
    float driftWalk = 0.0f, driftSmoothed = 0.0f;
    float tapeDetectorAttackPole = 0.0f;      // 4 ms
    float tapeDetectorFastReleasePole = 0.0f; // 50 ms
    float tapeDetectorSlowReleasePole = 0.0f; // 200 ms
    float tapeDetectorEnvelope = 0.0f, tapeGainReductionDb = 0.0f;
    /** TAPE's switch (stepTapeSwitch): whether it is on, how long it stays on once its amount
        falls below the off threshold, and the amount TAPE works with. */
    bool tapeActive = false;
    int tapeHoldSamples = 0;
    float tapeSwitchAmount = 0.0f;

    // FET
    std::vector<float> fetEnvelope;
    float fetCleanAttackPole = 0.0f;      // 1 ms
    float fetCleanReleasePole = 0.0f;     // 35 ms
    float fetCleanSlowReleasePole = 0.0f; // the 35 ms pole to the power 5/7
    float fetCleanGainIncrement = 0.0f;   // 2 ms
    float fetAttackPole = 0.0f;           // 0.1 ms
    float fetReleasePole = 0.0f;          // 35 ms
    std::vector<float> fetSmoothedGain, fetPreviousGain, fetTargetGain;
    std::vector<int> fetGainCountdown;

    // Limiter
    std::vector<float> limiterGain;
    float limiterReleaseCoefficient = 0.0f;
    int lastClipMode = 0;
    double lastReleaseSampleRate = 0.0;

    /** Samples each stage keeps running after its amount reached zero. Preparation clears all
        but the tone stage's. */
    struct StageHoldCounters
    {
        int tube = 0, tape = 0, fet = 0, punch = 0, quor = 0, warmth = 0, tone = 0;
    };
    StageHoldCounters stageHold;

    AutoGainState autoGainState;

    /** Texture noise phases by channel parity; never reset, so the drift just carries on. */
    std::array<std::uint32_t, 2> texturePhase { 0x13579BDFu, 0x2468ACE0u };

    /** The renderer's record of the last block's parameters and what it derived from them;
        cleared by preparation. */
    BlockParameterCache blockParameterCache;
    /** The gains of the saturation trim, the input trim and the output trim while they stand
        still. */
    std::array<SettledGain, 3> settledTrimGains;
    SampleRateConstants sampleRateConstants;
    TapeDetectorLevels tapeDetectorLevels;

    /** The renderer's record of the depth shelf's last design; cleared by preparation. */
    float lastDepthGain = notANumber;
    double lastDepthSampleRate = 0.0;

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

    /** A slot's state block with its preset metadata, as the slot clipboard carries it. */
    struct SlotContents
    {
        juce::MemoryBlock block;
        juce::String presetKey;
        bool dirty = false;
        bool baselineValid = false;
        std::vector<float> baseline;
    };

    /** Reads a slot (clamped) and its metadata in one step; false when it holds no usable state. */
    bool getSlotContents (int slot, SlotContents& out);
    /** Stores a state block and its metadata into a slot (clamped) in one step, as a copy or a
        paste does; an empty key becomes "Factory/Default". False, with the slot untouched, when
        the block is not usable. */
    bool setSlotContents (int slot, const SlotContents& contents);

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

    /** Held for the whole of every slot operation (switch, store, copy, reset, paste, preset key,
        host save and restore), so that an operation on a host thread never interleaves with one
        on the message thread. Re-entrant, because operations are made of one another. The audio
        thread never takes it, and the change tracker does not either. */
    juce::CriticalSection slotOperationLock;
    SlotBaseline baselineA {}, baselineB {};
    std::atomic<bool> baselineValidA { false }, baselineValidB { false };
    std::atomic<int> dirtyMaskA { 0 }, dirtyMaskB { 0 };
    std::atomic<bool> isStateA { true };
    std::atomic<juce::uint32> ignoreParameterChangesUntil { 0 };
    /** Set once the inactive slot holds a state of this session: by the first prepareToPlay or
        by a host restore, whichever comes first. */
    std::atomic<bool> inactiveSlotSeeded { false };

private:
    static constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

    void cacheParameterPointers();
    void renderBlock (juce::AudioBuffer<float>& buffer);

    /** Hands a bundle's sets to the eleven banks. The sets the filters drop are parked in the
        delivery when there is one, so that they are freed by the builder, not here. */
    void assignBundleToBanks (const CoeffBundle& bundle, CoeffBundleMailbox::Delivery* parkReplacedSetsIn) noexcept;

    /** Delivers change messages that were asked for off the message thread. Posting a message
        takes the message queue's lock, which the audio thread must never wait for, so there the
        notification helpers only raise updatePending, and this timer on the message thread
        looks at it. */
    class ChangeMessagePoller : public juce::Timer
    {
    public:
        explicit ChangeMessagePoller (HalQuorvelAudioProcessor& processorToPollFor) : processor (processorToPollFor) {}
        void timerCallback() override { processor.handleAsyncUpdate(); }

    private:
        HalQuorvelAudioProcessor& processor;

        JUCE_DECLARE_NON_COPYABLE (ChangeMessagePoller)
    };

    static constexpr int changeMessagePollIntervalMs = 30;
    ChangeMessagePoller changeMessagePoller{*this};
    /** The thread that delivers change messages, or null until it is known. */
    std::atomic<juce::Thread::ThreadID> messageThreadId{nullptr};

    /** The parameters as they stand, with the values derived from them. */
    BlockParameters readCurrentParameters() const noexcept;
    void prepareFilterBanks (const juce::dsp::ProcessSpec& spec, const BlockParameters&);
    void assignInitialCoefficients();
    void prepareTapeState (int numChannels);
    void prepareFetAndLimiterState (int numChannels);
    /** Resets every smoother of the tables to its ramp time and snaps it to its target for the
        parameters, with the switch and the limiter release those targets read worked out afresh. */
    void seedSmoothers (const BlockParameters&);
    /** Sets the targets of the tables' smoothers for a block's snapshot; those that follow the
        parameters alone only when one has moved. */
    void setSmootherTargets (const BlockParameters&, bool parametersMoved);

    /** Puts every filter memory, follower, gain, hold and smoother of the renderer back as
        preparation leaves them, for the given parameters; the coefficient sets and the sizes
        stay. Neither allocates nor waits, so the audio thread may call it. */
    void resetRenderState (const BlockParameters&) noexcept;

    /** What the coefficient builder designs from: the sample rate and the slow smoothers as they
        stand. Preparation asks for it once the smoothers are seeded, and every block after
        moving them (updateCoefficientInputs). */
    CoefficientInputs builderInputsFromSmoothers() const noexcept;

    //==============================================================================
    // A/B slots (state/)
    //==============================================================================
    int getActiveSlot() const { return isStateA.load() ? 0 : 1; }
    juce::MemoryBlock& getSlotBlock (int slot) { return slot == 0 ? slotStateA : slotStateB; }
    /** A copy of a slot's block, made by construction: JUCE's copy assignment of an empty block
        hands a null pointer to memcpy. Call it with slotLock held. */
    juce::MemoryBlock copySlotBlock (int slot) { return juce::MemoryBlock (getSlotBlock (slot)); }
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

    //==============================================================================
    // Block renderer (engine/render/): the stages in their own files, and the few members that
    // only the renderer uses. The DSP state it shares with preparation is declared above.
public:
    /** The automatic gain's state as text, for the developer panel. Safe on any thread: it reads
        a copy that the audio thread publishes after each block, so its values may come from
        different blocks, and the audio thread never waits for it. */
    juce::String getAutoGainDebugText() const;

    /** Test-only: restarts the TAPE drift's random sequence from a fixed seed so that renders
        can be compared sample for sample. A user's processor is always seeded randomly. */
    void seedTapeDriftForTesting (juce::int64 seed);

    /** Test-only: stops the background coefficient builder; buildRequestedCoefficientsForTesting
        then does its work on the caller's thread, so a new set always reaches the same block. */
    void runCoefficientBuilderInlineForTesting();

    /** Test-only: builds and publishes the coefficient sets of a pending request, if any. */
    void buildRequestedCoefficientsForTesting();

    /** The ways the renderer runs the chain of a block from the input gain to the output filters
        (RenderBlock.cpp). */
    enum class ChainPath
    {
        /** Each stage over the whole block in turn: the chain as the stages define it. */
        stageByStage,
        /** One loop with TAPE's idle detector inside it. */
        oneLoopDetectorInside,
        /** One loop with the input and the output filters side by side, and TAPE's idle detector
            listening after it. */
        oneLoopSideBySide,
        /** The side-by-side loop ran, found a sample its detector would change, put the block
            back and left it to the stages. */
        oneLoopFellBack,
        numChainPaths
    };
    /** Blocks counted by path; 64 bits, so that no count wraps in years of blocks. */
    using ChainPathCounts = std::array<std::uint64_t, (size_t) ChainPath::numChainPaths>;

    static const char* chainPathName (ChainPath) noexcept;

    /** Test-only: with on, every block takes the chain stage by stage, so that a test can hold
        the one-loop paths to it. */
    void renderStageByStageOnlyForTesting (bool on) noexcept { stageByStageOnly = on; }

    /** Test-only: how many blocks took each path since the processor was made. */
    const ChainPathCounts& getChainPathCountsForTesting() const noexcept { return chainPathCounts; }

    struct BlockSettings;

private:
    bool setUpBlock (juce::AudioBuffer<float>&, BlockSettings&);
    void readParameterSnapshot (BlockSettings&);
    /** Works out limiterReleaseCoefficient again when the clip mode or the sample rate moved. */
    void updateLimiterRelease (int clipMode) noexcept;
    /** Works out limiterReleaseCoefficient for the clip mode at the current sample rate. */
    void setLimiterRelease (int clipMode) noexcept;
    /** Steps TAPE's switch over numSamples for its amount and sets tapeSwitchAmount. */
    void stepTapeSwitch (float tape, int numSamples) noexcept;
    void fillBlockValues (BlockSettings&);
    void stepActivityHolds (BlockSettings&);
    void computeDriveAndMakeUp (BlockSettings&);
    void updateDepthShelf (float depthDb);
    void stepTapeDrift();
    void detectAutoGainChanges (const BlockSettings&);

    void applyCharacterPreShaper (juce::AudioBuffer<float>&, const BlockSettings&);

    /** One stage of the chain from the input gain to the output filters; the renderer keeps them
        in one list, in the order they run (RenderBlock.cpp). */
    struct ChainStage;
    static const ChainStage chainStages[];
    /** Whether one loop may run this block's chain in place of its stages: whether every stage
        of the list is idle or one the loop stands in for (ChainStage::inOneLoop). */
    bool chainRunsInOneLoop (const BlockSettings&);
    /** Runs the chain in one loop, with TAPE's detector inside it or after it; returns the path
        it took. When a sample reached TAPE's detector loud enough for the detector to change it,
        the block and every state are put back as they were before the loop (fellBack), for the
        stages to take. */
    ChainPath processChainInOneLoop (juce::AudioBuffer<float>&, const BlockSettings&);
    void renderChainStageByStage (juce::AudioBuffer<float>&, const BlockSettings&);
    void processInputStage (juce::AudioBuffer<float>&, const BlockSettings&);
    void processToneStage (juce::AudioBuffer<float>&, const BlockSettings&);
    void processFetStage (juce::AudioBuffer<float>&, const BlockSettings&);
    void processCleanFet (float* samples, int channel, const BlockSettings&);
    void processCharacterFet (juce::AudioBuffer<float>&, const BlockSettings&);
    void processTubeStage (juce::AudioBuffer<float>&, const BlockSettings&);
    void processTapeStage (juce::AudioBuffer<float>&, const BlockSettings&);
    void applyTapeCrosstalk (juce::AudioBuffer<float>&, const BlockSettings&);
    void processPunchStage (juce::AudioBuffer<float>&, const BlockSettings&);
    void processQuorStage (juce::AudioBuffer<float>&, const BlockSettings&);
    void processQuorChannel (float* samples, const BlockSettings&);
    void processWarmthStage (juce::AudioBuffer<float>&, const BlockSettings&);
    /** The depth shelf, the saturation trim and, with two channels, the TAPE crosstalk, when the
        output stage does not run them in its own loop. */
    void processDepthTrimAndCrosstalk (juce::AudioBuffer<float>&, const BlockSettings&);
    void processDepthAndTrim (juce::AudioBuffer<float>&, const BlockSettings&);
    void processOutputStage (juce::AudioBuffer<float>&, const BlockSettings&);
    void processTextureStage (float* samples, int channel, const BlockSettings&);
    void processAutoGain (juce::AudioBuffer<float>&, const BlockSettings&);
    void publishAutoGainDebugValues();
    void processLimiter (juce::AudioBuffer<float>&, const BlockSettings&);
    /** Returns whether every output sample is finite. */
    bool applyGlobalMixAndMeter (juce::AudioBuffer<float>&, const BlockSettings&);
    /** At the end of a block: resets the renderer's state when the block's output or a
        follower is not finite, and silences a block whose output is not. */
    void restartIfNotFinite (juce::AudioBuffer<float>&, const BlockSettings&, bool outputIsFinite);

    bool stageByStageOnly = false;
    ChainPathCounts chainPathCounts{};

    /** The depth shelf's own coefficient set, rewritten in place whenever the depth gain moves,
        so that turning the depth knob never allocates on the audio thread. */
    juce::dsp::IIR::Coefficients<float>::Ptr depthShelfCoefficients {
        new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f)};

    /** The automatic-gain fields that getAutoGainDebugText shows. */
    struct AutoGainDebugView
    {
        std::atomic<float> gain { 1.0f }, targetGain { 1.0f }, gateSmoothed { 0.0f }, peakFactor { 1.0f };
        std::atomic<float> dryPower { 0.0f }, wetPower { 0.0f };
        std::atomic<bool> gateOpen { false };
    };

    AutoGainDebugView autoGainDebugView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalQuorvelAudioProcessor)
};
