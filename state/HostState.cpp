// The state blob the host keeps in its project: both slots with their preset metadata, the active
// slot, the global bypass and the keyboard-shortcut switch.

#include "engine/HalQuorvelAudioProcessor.h"
#include "state/DefaultPresetKey.h"
#include "state/ParameterStateTree.h"
#include "state/XmlInputGuard.h"

namespace
{
namespace Blob
{
constexpr const char* rootTag = "QuorvelState";
constexpr const char* isStateA = "isStateA";
constexpr const char* uiShortcutsEnabled = "uiShortcutsEnabled";
constexpr const char* globalBypassOn = "globalBypassOn";
constexpr const char* pluginVersion = "pluginVersion";
constexpr const char* pluginVersionValue = "1.2.5";
constexpr const char* stateA = "STATE_A";
constexpr const char* stateB = "STATE_B";
constexpr const char* presetMeta = "PRESET_META";
constexpr const char* slotAPath = "slotAPath";
constexpr const char* slotBPath = "slotBPath";
constexpr const char* dirtyMaskA = "dirtyMaskA";
constexpr const char* dirtyMaskB = "dirtyMaskB";
constexpr const char* baselineA = "BASELINE_A";
constexpr const char* baselineB = "BASELINE_B";
} // namespace Blob

constexpr int restoreIgnoreWindowMs = 100;

/** A leading decimal integer: white space and a sign may come first, reading stops at the first
    other character, and no digits give 0. Too many digits wrap as 32-bit arithmetic does. */
int readLeadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const auto negative = *p == '-';

    if (negative || *p == '+')
        ++p;

    juce::uint32 value = 0;

    while (juce::CharacterFunctions::isDigit (*p))
        value = value * 10u + (juce::uint32) (p.getAndAdvance() - '0');

    return (int) (negative ? 0u - value : value);
}

/** True when the byte count in front of a MemoryBlock text is one its characters could have
    been written for. JUCE sizes the block by the count before decoding, so a corrupt count
    (negative, or far beyond the text) would otherwise ask for gigabytes. */
bool hasPlausibleByteCount (const juce::String& text)
{
    const auto dot = text.indexOfChar ('.');

    if (dot < 0)
        return false;

    const auto count = text.substring (0, dot).getIntValue();
    size_t encodingChars = 0;

    for (auto p = text.getCharPointer() + dot + 1; ! p.isEmpty(); ++p)
        if (*p >= '+' && *p <= 'z')
            ++encodingChars;

    return count >= 0 && (size_t) count <= encodingChars * 6 / 8 + 1;
}

/** Decodes a slot block from its text; false for a missing element or a text that is refused. */
bool readSlotBlock (const juce::XmlElement& root, const char* tag, juce::MemoryBlock& out)
{
    const auto* element = root.getChildByName (tag);

    if (element == nullptr)
        return false;

    const auto text = element->getAllSubText();
    return hasPlausibleByteCount (text) && out.fromBase64Encoding (text);
}

SlotBaselineValues loadBaseline (const HalQuorvelAudioProcessor::SlotBaseline& baseline)
{
    SlotBaselineValues values {};

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = baseline[i].load();

    return values;
}
} // namespace

void HalQuorvelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // One whole operation: a switch on the message thread must not run between reading the
    // active slot and storing the live state into it.
    const juce::ScopedLock operation (slotOperationLock);

    juce::XmlElement root (Blob::rootTag);
    root.setAttribute (Blob::isStateA, isStateA.load() ? 1 : 0);
    root.setAttribute (Blob::uiShortcutsEnabled, uiShortcutsEnabled.load() ? 1 : 0);

    const auto* bypass = rawParameterValues[ParameterIds::bypassOnIndex];
    root.setAttribute (Blob::globalBypassOn, bypass != nullptr && bypass->load() > 0.5f ? 1 : 0);

    juce::MemoryBlock live;
    captureLiveState (live);
    juce::String stateAText, stateBText;

    {
        const juce::SpinLock::ScopedLockType lock (slotLock);
        getSlotBlock (getActiveSlot()).swapWith (live);
        stateAText = slotStateA.toBase64Encoding();
        stateBText = slotStateB.toBase64Encoding();
    }

    root.createNewChildElement (Blob::stateA)->addTextElement (stateAText);
    root.createNewChildElement (Blob::stateB)->addTextElement (stateBText);

    auto* meta = root.createNewChildElement (Blob::presetMeta);
    meta->setAttribute (Blob::slotAPath, getSlotPresetKey (0));
    meta->setAttribute (Blob::slotBPath, getSlotPresetKey (1));
    meta->setAttribute (Blob::dirtyMaskA, dirtyMaskA.load());
    meta->setAttribute (Blob::dirtyMaskB, dirtyMaskB.load());
    meta->createNewChildElement (Blob::baselineA)->addTextElement (formatBaseline (loadBaseline (baselineA)));
    meta->createNewChildElement (Blob::baselineB)->addTextElement (formatBaseline (loadBaseline (baselineB)));

    root.setAttribute (Blob::pluginVersion, Blob::pluginVersionValue);

    copyXmlToBinary (root, destData);
}

void HalQuorvelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    const auto root = XmlInputGuard::parseBinaryEnvelope (data, (size_t) sizeInBytes);

    // Anything else is not ours; it is ignored entirely, without touching a single field.
    if (root == nullptr || ! root->hasTagName (Blob::rootTag))
        return;

    const juce::ScopedLock operation (slotOperationLock);

    uiShortcutsEnabled.store (root->getBoolAttribute (Blob::uiShortcutsEnabled, true));
    const auto bypass = root->getBoolAttribute (Blob::globalBypassOn, false);

    // Decoding and normalising happen outside the spin lock; only the hand-over is inside it.
    juce::MemoryBlock restoredA, restoredB;
    const auto hasA = readSlotBlock (*root, Blob::stateA, restoredA);
    const auto hasB = readSlotBlock (*root, Blob::stateB, restoredB);
    normaliseSlotState (restoredA);
    normaliseSlotState (restoredB);

    {
        const juce::SpinLock::ScopedLockType lock (slotLock);

        if (hasA)
            slotStateA.swapWith (restoredA);

        if (hasB)
            slotStateB.swapWith (restoredB);

        // The host has given both slots their states: the first prepareToPlay must not replace
        // the inactive one with the live values, or a reopened project would lose it.
        inactiveSlotSeeded.store (true);
    }

    if (const auto* meta = root->getChildByName (Blob::presetMeta))
    {
        const std::pair<const char*, int> keys[] = { { Blob::slotAPath, 0 }, { Blob::slotBPath, 1 } };

        for (const auto& [attribute, slot] : keys)
            setSlotPresetKey (slot, meta->hasAttribute (attribute) ? meta->getStringAttribute (attribute)
                                                                   : getDefaultPresetKey());

        dirtyMaskA.store (meta->hasAttribute (Blob::dirtyMaskA)
                              ? readLeadingInteger (meta->getStringAttribute (Blob::dirtyMaskA))
                              : 0);
        dirtyMaskB.store (meta->hasAttribute (Blob::dirtyMaskB)
                              ? readLeadingInteger (meta->getStringAttribute (Blob::dirtyMaskB))
                              : 0);

        const std::pair<const char*, int> baselines[] = { { Blob::baselineA, 0 }, { Blob::baselineB, 1 } };

        for (const auto& [tag, slot] : baselines)
        {
            SlotBaselineValues values {};
            const auto* element = meta->getChildByName (tag);
            const auto valid = element != nullptr && parseBaseline (element->getAllSubText(), values);

            if (valid)
                for (size_t i = 0; i < values.size(); ++i)
                    getBaseline (slot)[i].store (values[i]);

            getBaselineValid (slot).store (valid);
        }
    }
    else
    {
        for (const auto slot : { 0, 1 })
        {
            setSlotPresetKey (slot, getDefaultPresetKey());
            getDirtyMask (slot).store (0);
            getBaselineValid (slot).store (false);
        }
    }

    isStateA.store (root->getBoolAttribute (Blob::isStateA, true));

    raiseIgnoreWindowTo (juce::Time::getMillisecondCounter() + (juce::uint32) restoreIgnoreWindowMs);

    const auto active = getActiveSlot();
    juce::MemoryBlock activeBlock;

    {
        const juce::SpinLock::ScopedLockType lock (slotLock);
        activeBlock = copySlotBlock (active);
    }

    if (! activeBlock.isEmpty())
        applyStateBlock (activeBlock);

    if (bypassParameter != nullptr)
    {
        bypassParameter->beginChangeGesture();
        bypassParameter->setValueNotifyingHost (bypass ? 1.0f : 0.0f);
        bypassParameter->endChangeGesture();
    }

    ensureSlotBaseline (active);
    recomputeDirtyMask (active);
    clearParameterChangeIgnoreWindow();
}
