#include "engine/HalQuorvelAudioProcessor.h"
#include "engine/BlockSplitter.h"
#include "engine/ParameterLayout.h"

HalQuorvelAudioProcessor::HalQuorvelAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterState (*this, nullptr, "QuorvelParamsV2", createParameterLayout()),
      bypassParameter (parameterState.getParameter (ParameterIds::bypassOn))
{
    // JUCE's own test for the message thread takes a lock, so its id is noted here, when the
    // host creates the processor there, and by every change message.
    if (juce::MessageManager::existsAndIsCurrentThread())
        messageThreadId.store (juce::Thread::getCurrentThreadId());

    // Every instance drifts differently.
    driftRandom.setSeedRandomly();

    parameterState.state.setProperty ("filterOffSentinelsVersion", 1, nullptr);

    presetStore = std::make_unique<PresetStore> (parameterState, "QUOR");

    for (auto& level : outputPeakDb)
        level.store (silentLevelDb);

    cacheParameterPointers();

    for (const auto* id : ParameterIds::tracked)
    {
        trackedParameterIndex[id] = (int) trackedParameterIds.size();
        trackedParameterIds.emplace_back (id);
    }

    for (const auto slot : { 0, 1 })
    {
        getDirtyMask (slot).store (0);
        getBaselineValid (slot).store (false);

        for (auto& entry : getBaseline (slot))
            entry.store (0.0f);

        setSlotPresetKey (slot, getDefaultPresetKey());
    }

    captureSlotBaseline (0);
    captureSlotBaseline (1);

    for (const auto& id : trackedParameterIds)
        parameterState.addParameterListener (id, this);

    changeMessagePoller.startTimer (changeMessagePollIntervalMs);

    // Last, so the builder never sees a half-made processor. The first request comes from
    // prepareToPlay.
    builderThread = std::make_unique<CoeffBuilderThread> (*this);
    builderThread->startThread (juce::Thread::Priority::normal);
}

HalQuorvelAudioProcessor::~HalQuorvelAudioProcessor()
{
    changeMessagePoller.stopTimer();
    cancelPendingUpdate();
    updatePending.store (false);

    for (const auto& id : trackedParameterIds)
        parameterState.removeParameterListener (id, this);

    // The builder reads the coefficient inputs, the lock and the event: it must be gone before
    // any of them. Signalling the event wakes it at once instead of after its time-out.
    if (builderThread != nullptr)
    {
        builderThread->signalThreadShouldExit();
        builderWakeEvent.signal();
        builderThread->stopThread (1500);
        builderThread.reset();
    }

    coefficientBundle.clear();
}

//==============================================================================
const juce::String HalQuorvelAudioProcessor::getName() const { return "Quorvel"; }

void HalQuorvelAudioProcessor::releaseResources() {}

void HalQuorvelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // Before the first prepareToPlay nothing is sized for rendering: the block passes through
    // untouched rather than being processed with empty state.
    if (maxBlockSize <= 0)
        return;

    renderInPieces (buffer, maxBlockSize, [this] (juce::AudioBuffer<float>& piece) { renderBlock (piece); });
}

double HalQuorvelAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool HalQuorvelAudioProcessor::acceptsMidi() const { return false; }
bool HalQuorvelAudioProcessor::producesMidi() const { return false; }

// createEditor() is defined beside the editor (editor/HalQuorvelAudioProcessorEditor.cpp), so the
// engine and its tests build without the editor and the widgets.
bool HalQuorvelAudioProcessor::hasEditor() const { return true; }
int HalQuorvelAudioProcessor::getNumPrograms() { return 1; }
int HalQuorvelAudioProcessor::getCurrentProgram() { return 0; }
void HalQuorvelAudioProcessor::setCurrentProgram (int) {}
// A VST3 program list may not hold a nameless program, so the one program is called "Default".
const juce::String HalQuorvelAudioProcessor::getProgramName (int index) { return index == 0 ? "Default" : ""; }
void HalQuorvelAudioProcessor::changeProgramName (int, const juce::String&) {}

bool HalQuorvelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    const auto numOutputChannels = output.size();

    return (numOutputChannels == 1 || numOutputChannels == 2) && layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessorParameter* HalQuorvelAudioProcessor::getBypassParameter() const
{
    return bypassParameter;
}

//==============================================================================
void HalQuorvelAudioProcessor::handleAsyncUpdate()
{
    messageThreadId.store (juce::Thread::getCurrentThreadId());

    if (updatePending.exchange (false))
        sendChangeMessage();
}

void HalQuorvelAudioProcessor::notifyStateChanged()
{
    auto expected = false;

    if (!updatePending.compare_exchange_strong (expected, true))
        return;

    // Off the message thread (host automation on the audio thread, host state calls) the flag
    // alone is raised and changeMessagePoller delivers it: posting would take the message queue's
    // lock. On the message thread the message is posted at once.
    if (juce::Thread::getCurrentThreadId() == messageThreadId.load())
        triggerAsyncUpdate();
}

void HalQuorvelAudioProcessor::notifyDirtyStateChanged()
{
    ++presetChangeCounter;
    notifyStateChanged();
}

void HalQuorvelAudioProcessor::notifyFeatureStateChanged()
{
    ++featureChangeCounter;
    notifyStateChanged();
}

void HalQuorvelAudioProcessor::setV3Enabled (bool on)
{
    if (v3Enabled.exchange (on) != on)
        notifyFeatureStateChanged();
}

void HalQuorvelAudioProcessor::setV3Amount (float amount)
{
    // A NaN from a text field or a host would otherwise reach the texture stage unclamped.
    const auto safeAmount = std::isnan (amount) ? 0.0f : juce::jlimit (0.0f, 5.0f, amount);
    v3Amount.store (safeAmount, std::memory_order_relaxed);
}

float HalQuorvelAudioProcessor::getOutputPeakDb (int channel) const
{
    return outputPeakDb[(size_t) juce::jlimit (0, 1, channel)].load();
}

void HalQuorvelAudioProcessor::cacheParameterPointers()
{
    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
        rawParameterValues[i] = parameterState.getRawParameterValue (ParameterIds::all[i]);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HalQuorvelAudioProcessor();
}
