// The A/B slots: switching, storing and reading slot states, slot metadata, copying, resetting,
// preset keys and the seeding of the inactive slot.

#include "engine/HalQuorvelAudioProcessor.h"
#include "state/DefaultPresetKey.h"
#include "state/ParameterComparison.h"
#include "state/ParameterStateTree.h"

namespace
{
// Upper bound on how long parameter notifications are ignored during a switch; selectSlot clears
// the window itself once it has rebuilt the dirty mask.
constexpr int switchIgnoreWindowMs = 80;

// Any index outside 0..1 is pulled to the nearest end: -3 becomes slot A (0) and 7 becomes slot B
// (1).
int clampSlot (int slot) { return juce::jlimit (0, 1, slot); }

// Baseline entries are normalised values, so 1.5 becomes 1, -0.2 becomes 0 and NaN becomes 0.
float clampBaselineEntry (float value)
{
    // NaN would survive jlimit and then never compare equal to a live value.
    return std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1.0f, value);
}
} // namespace

//==============================================================================
void HalQuorvelAudioProcessor::selectSlotA() { selectSlot (0); }
void HalQuorvelAudioProcessor::selectSlotB() { selectSlot (1); }

// Stores the live state into the slot being left, then makes the entering slot's stored block
// live. Example: with A active, selectSlot (1) puts the live values into slot 0 and applies slot
// 1's block.
void HalQuorvelAudioProcessor::selectSlot (int slot)
{
    const juce::ScopedLock operation (slotOperationLock);

    // Selecting the active slot again returns early, so live edits are not replaced by that slot's
    // older stored block.
    if (getActiveSlot() == slot)
        return;

    // The state replacement below notifies every parameter; the mask is rebuilt once at the end.
    ignoreParameterChangesFor (switchIgnoreWindowMs);

    juce::MemoryBlock leaving;
    captureLiveState (leaving);

    {
        const juce::SpinLock::ScopedLockType lock (slotLock);
        // The swap hands the captured bytes to the slot being left without copying; that slot's
        // previous block ends up in leaving and is dropped.
        getSlotBlock (1 - slot).swapWith (leaving);
    }

    // The flag flips before the entering block is applied, so code run during the apply already
    // sees the new slot as active.
    isStateA.store (slot == 0);

    juce::MemoryBlock entering;

    {
        const juce::SpinLock::ScopedLockType lock (slotLock);
        // The block is copied under the spin lock and applied outside it, so the slow state
        // replacement never holds slotLock.
        entering = copySlotBlock (slot);
    }

    // A slot that was never stored, or holds something unusable, takes over the live values.
    if (! entering.isEmpty())
        applyStateBlock (entering);

    ensureSlotBaseline (slot);
    recomputeDirtyMask (slot);
    clearParameterChangeIgnoreWindow();
}

//==============================================================================
void HalQuorvelAudioProcessor::setSlotPresetKey (int slot, const juce::String& key)
{
    // Any slot other than 0 names slot B here.
    const juce::SpinLock::ScopedLockType lock (slotKeyLock);
    (slot == 0 ? slotAPath : slotBPath) = key;
}

juce::String HalQuorvelAudioProcessor::getSlotPresetKey (int slot) const
{
    const juce::SpinLock::ScopedLockType lock (slotKeyLock);
    return clampSlot (slot) == 0 ? slotAPath : slotBPath;
}

void HalQuorvelAudioProcessor::setActiveSlotPresetKey (const juce::String& key)
{
    // An empty key falls back to the default preset key, and the active slot's baseline is then
    // captured again against the new key.
    const juce::ScopedLock operation (slotOperationLock);
    const auto slot = getActiveSlot();
    setSlotPresetKey (slot, key.isEmpty() ? getDefaultPresetKey() : key);
    captureSlotBaseline (slot);
    clearParameterChangeIgnoreWindow();
}

juce::String HalQuorvelAudioProcessor::getDefaultPresetKey() const
{
    // Without a store the factory default key is returned without looking at the disk.
    if (presetStore == nullptr)
        return PresetKeys::factoryDefault;

    // The existence check and the listing are passed as callables, so the disk is read only when
    // chooseDefaultPresetKey calls them.
    return chooseDefaultPresetKey ([this] (const juce::String& key) { return presetKeyExists (key); },
                                   [this] { return presetStore->listPresetKeys(); });
}

bool HalQuorvelAudioProcessor::presetKeyExists (const juce::String& key) const
{
    // A key counts only when it resolves inside the preset root and names an existing file.
    return presetStore != nullptr && presetStore->resolvePresetFile (key).existsAsFile();
}

void HalQuorvelAudioProcessor::setSlotMeta (int slot, const juce::String& key, bool dirty, bool baselineValid,
                                            const std::vector<float>& baseline)
{
    const juce::ScopedLock operation (slotOperationLock);
    slot = clampSlot (slot);
    setSlotPresetKey (slot, key.isEmpty() ? getDefaultPresetKey() : key);

    auto& entries = getBaseline (slot);

    // Each tracked parameter gets an entry: a 3-entry baseline for 5 parameters leaves entries 3
    // and 4 at 0, and extra given entries are ignored.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto given = i < baseline.size() ? clampBaselineEntry (baseline[i]) : 0.0f;
        entries[i].store (quantiseNormalisedValue (parameterState, trackedParameterIds[i], given));
    }

    getBaselineValid (slot).store (baselineValid);

    // The metadata says only whether the slot was modified, not which parameters: bit 0 stands in.
    getDirtyMask (slot).store (baselineValid && dirty ? 1 : 0);
    notifyDirtyStateChanged();
}

//==============================================================================
bool HalQuorvelAudioProcessor::setSlotState (int slot, const juce::MemoryBlock& block)
{
    const juce::ScopedLock operation (slotOperationLock);
    slot = clampSlot (slot);

    // The block is checked, passed through ensureFilterSentinelVersion and stripped of session
    // properties before it is stored.
    if (! isValidStateBlock (block))
        return false;

    auto tree = StateTree::parseBlock (block);
    ensureFilterSentinelVersion (tree);
    stripSessionProperties (tree);

    juce::MemoryBlock normal;

    // The tree is serialised again, so the slot holds this code's own serialisation rather than
    // the caller's bytes.
    if (! serialiseTree (tree, normal))
        return false;

    {
        const juce::SpinLock::ScopedLockType lock (slotLock);
        getSlotBlock (slot) = normal;
    }

    // For the active slot the block also becomes the live state and the result reports that apply;
    // the stored block stays even when the apply fails.
    if (slot == getActiveSlot())
        return applyStateBlock (normal);

    notifyStateChanged();
    return true;
}

bool HalQuorvelAudioProcessor::getSlotState (int slot, juce::MemoryBlock& out)
{
    const juce::ScopedLock operation (slotOperationLock);
    slot = clampSlot (slot);

    if (slot == getActiveSlot())
    {
        // The live state is the truth for the active slot; its stored block may be old.
        captureLiveState (out);
        return isValidStateBlock (out);
    }

    {
        const juce::SpinLock::ScopedLockType lock (slotLock);
        out = copySlotBlock (slot);
    }

    return isValidStateBlock (out);
}

bool HalQuorvelAudioProcessor::copySlot (int from, int to)
{
    const juce::ScopedLock operation (slotOperationLock);
    from = clampSlot (from);
    to = clampSlot (to);

    if (from == to)
        return true;

    SlotContents contents;
    return getSlotContents (from, contents) && setSlotContents (to, contents);
}

bool HalQuorvelAudioProcessor::getSlotContents (int slot, SlotContents& out)
{
    // slotOperationLock is a re-entrant juce::CriticalSection, so the nested calls below that take
    // it again do not deadlock, and the whole read is one step against other slot operations.
    const juce::ScopedLock operation (slotOperationLock);
    slot = clampSlot (slot);

    if (! getSlotState (slot, out.block))
        return false;

    out.presetKey = getSlotPresetKey (slot).trim();
    out.dirty = isSlotDirty (slot);
    out.baselineValid = isSlotBaselineValid (slot);
    getSlotBaseline (slot, out.baseline);
    return true;
}

bool HalQuorvelAudioProcessor::setSlotContents (int slot, const SlotContents& contents)
{
    const juce::ScopedLock operation (slotOperationLock);
    slot = clampSlot (slot);

    // Metadata is set only after the state is accepted. A blank key becomes the factory default
    // key here, not the disk-chosen default of setSlotMeta.
    if (! setSlotState (slot, contents.block))
        return false;

    const auto key = contents.presetKey.trim();
    setSlotMeta (slot, key.isEmpty() ? juce::String (PresetKeys::factoryDefault) : key, contents.dirty,
                 contents.baselineValid, contents.baseline);
    return true;
}

bool HalQuorvelAudioProcessor::resetSlotToDefault (int slot)
{
    const juce::ScopedLock operation (slotOperationLock);
    slot = clampSlot (slot);

    // Starting from a copy of the live tree keeps its structure; every parameter is then reset and
    // the version stamped current.
    auto tree = parameterState.copyState();
    resetParamValuesToDefaults (tree, parameterState);
    tree.setProperty (StateTree::versionProperty, StateTree::currentVersion, nullptr);
    stripSessionProperties (tree);

    juce::MemoryBlock block;

    if (! serialiseTree (tree, block))
        return false;

    // Entries for tracked IDs that the state has no parameter for stay 0.
    std::vector<float> defaultBaseline ((size_t) numTrackedParameters, 0.0f);

    for (size_t i = 0; i < defaultBaseline.size(); ++i)
    {
        const auto& id = trackedParameterIds[i];

        if (auto* parameter = parameterState.getParameter (id))
            defaultBaseline[i] = quantiseNormalisedValue (parameterState, id, parameter->getDefaultValue());
    }

    // The state is stored, and applied when the slot is active, before the metadata, so a failure
    // leaves the key and baseline as they were.
    if (! setSlotState (slot, block))
        return false;

    setSlotMeta (slot, PresetKeys::factoryDefault, false, true, defaultBaseline);
    return true;
}

//==============================================================================
void HalQuorvelAudioProcessor::seedInactiveSlotOnFirstPrepare()
{
    // Later preparations return here without taking the lock.
    if (inactiveSlotSeeded.load())
        return;

    const juce::ScopedLock operation (slotOperationLock);

    // A host restore sets the flag while it holds the lock, so a restored inactive slot is never
    // overwritten here, even by a restore on another thread.
    if (inactiveSlotSeeded.load())
        return;

    juce::MemoryBlock live;
    captureLiveState (live);

    {
        const juce::SpinLock::ScopedLockType lock (slotLock);
        // The live state fills the slot that is not active: with A active it goes into B, and B's
        // previous block is dropped.
        getSlotBlock (isStateA.load() ? 1 : 0).swapWith (live);
    }

    inactiveSlotSeeded.store (true);
}
