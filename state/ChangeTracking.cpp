// Change tracking of the A/B slots: baselines, dirty masks, the parameter listener and the window
// in which parameter notifications are ignored.

#include "engine/HalQuorvelAudioProcessor.h"
#include "state/ParameterComparison.h"

namespace
{
bool isSlotIndex (int slot) { return slot == 0 || slot == 1; }
int maskBit (int bit) { return 1 << bit; }
} // namespace

// Quantises both the current value and the slot's baseline, then compares them with
// valuesDisplayEqual rather than exactly. When the parameter is not found, fallbackValue clamped
// to 0..1 stands in for its value.
bool HalQuorvelAudioProcessor::differsFromBaseline (int slot, int bit, float fallbackValue)
{
    const auto& id = trackedParameterIds[(size_t) bit];
    auto* parameter = parameterState.getParameter (id);
    const auto value = parameter != nullptr ? parameter->getValue() : juce::jlimit (0.0f, 1.0f, fallbackValue);

    const auto current = quantiseNormalisedValue (parameterState, id, value);
    const auto baseline = quantiseNormalisedValue (parameterState, id, getBaseline (slot)[(size_t) bit].load());

    return ! valuesDisplayEqual (parameterState, id, current, baseline);
}

// Runs on whichever thread changed the parameter, the audio thread included: no locks, no
// allocation, only atomics and the comparison helpers.
void HalQuorvelAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // setStateInformation raises this window while it applies a restored state, so the changes it
    // makes leave the masks alone.
    if (isIgnoringParameterChanges())
        return;

    const auto found = trackedParameterIndex.find (parameterID);

    if (found == trackedParameterIndex.end())
        return;

    const auto bit = found->second;
    const auto slot = getActiveSlot();

    // Without a valid baseline there is nothing to compare with, so the mask is left as it is.
    if (! getBaselineValid (slot).load())
        return;

    const auto differs = differsFromBaseline (slot, bit, newValue);

    // One read-modify-write, so that two threads changing different parameters keep both bits.
    auto& mask = getDirtyMask (slot);
    const auto oldMask = differs ? mask.fetch_or (maskBit (bit)) : mask.fetch_and (~maskBit (bit));
    // The new mask is derived from the returned old one rather than read again, so it belongs to
    // this change even if another thread touches the mask right after.
    const auto newMask = differs ? (oldMask | maskBit (bit)) : (oldMask & ~maskBit (bit));

    if (oldMask == newMask)
        return;

    // Listeners hear only when the slot turns from clean to dirty or back. For example, old 0b100
    // becoming new 0b110 stays dirty and notifies nothing.
    if ((oldMask == 0) != (newMask == 0))
        notifyDirtyStateChanged();
}

// Rebuilds the whole mask from scratch under the slot lock and skips parameters that do not exist.
// It notifies even when the mask comes out unchanged.
void HalQuorvelAudioProcessor::recomputeDirtyMask (int slot)
{
    const juce::ScopedLock operation (slotOperationLock);

    if (! isSlotIndex (slot) || ! getBaselineValid (slot).load())
        return;

    int mask = 0;

    for (int bit = 0; bit < numTrackedParameters; ++bit)
        if (parameterState.getParameter (trackedParameterIds[(size_t) bit]) != nullptr
            && differsFromBaseline (slot, bit, 0.0f))
            mask |= maskBit (bit);

    getDirtyMask (slot).store (mask);
    notifyDirtyStateChanged();
}

// Stores the quantised value of each tracked parameter that exists; entries for missing ones keep
// their earlier values. The slot then counts as clean with a valid baseline.
void HalQuorvelAudioProcessor::captureSlotBaseline (int slot)
{
    const juce::ScopedLock operation (slotOperationLock);

    if (! isSlotIndex (slot))
        return;

    auto& baseline = getBaseline (slot);

    for (int bit = 0; bit < numTrackedParameters; ++bit)
    {
        const auto& id = trackedParameterIds[(size_t) bit];

        if (auto* parameter = parameterState.getParameter (id))
            baseline[(size_t) bit].store (quantiseNormalisedValue (parameterState, id, parameter->getValue()));
    }

    getDirtyMask (slot).store (0);
    getBaselineValid (slot).store (true);
    notifyDirtyStateChanged();
}

void HalQuorvelAudioProcessor::ensureSlotBaseline (int slot)
{
    const juce::ScopedLock operation (slotOperationLock);

    if (! isSlotIndex (slot) || getBaselineValid (slot).load())
        return;

    // An empty preset key gets the default before the capture. captureSlotBaseline takes
    // slotOperationLock again, which works because a juce::CriticalSection is re-entrant.
    if (getSlotPresetKey (slot).isEmpty())
        setSlotPresetKey (slot, getDefaultPresetKey());

    captureSlotBaseline (slot);
}

void HalQuorvelAudioProcessor::getSlotBaseline (int slot, std::vector<float>& out) const
{
    // These getters clamp an out-of-range slot to 0 or 1, whereas the methods above ignore it.
    const auto& baseline = getBaseline (juce::jlimit (0, 1, slot));
    out.resize (baseline.size());

    for (size_t i = 0; i < baseline.size(); ++i)
        out[i] = baseline[i].load();
}

bool HalQuorvelAudioProcessor::isSlotBaselineValid (int slot) const
{
    return getBaselineValid (juce::jlimit (0, 1, slot)).load();
}

bool HalQuorvelAudioProcessor::isSlotDirty (int slot) const
{
    return getDirtyMask (juce::jlimit (0, 1, slot)).load() != 0;
}

//==============================================================================
void HalQuorvelAudioProcessor::raiseIgnoreWindowTo (juce::uint32 until)
{
    auto current = ignoreParameterChangesUntil.load();

    // This only ever raises the deadline. compare_exchange_weak reloads current on failure, so the
    // loop ends once the stored value is at least until or the swap succeeds.
    while (current < until && ! ignoreParameterChangesUntil.compare_exchange_weak (current, until))
    {
    }
}

void HalQuorvelAudioProcessor::ignoreParameterChangesFor (int milliseconds)
{
    // Uses at least one millisecond, so 0 or a negative count still opens a window.
    raiseIgnoreWindowTo (juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (milliseconds, 1));
}

// Storing 0 ends the window at once, since no counter value is below 0.
void HalQuorvelAudioProcessor::clearParameterChangeIgnoreWindow() { ignoreParameterChangesUntil.store (0); }

bool HalQuorvelAudioProcessor::isIgnoringParameterChanges() const
{
    return juce::Time::getMillisecondCounter() < ignoreParameterChangesUntil.load();
}
