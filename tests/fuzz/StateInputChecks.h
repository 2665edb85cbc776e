#pragma once

#include "engine/HalQuorvelAudioProcessor.h"
#include "state/XmlInputGuard.h"

#include <cmath>

/** The contract for state that comes from outside, shared by the fuzz targets and the corpus
    replay test: an input is either refused with the live state unchanged, or accepted with
    every parameter finite and inside its range, nothing but such parameter values in the live
    tree, and the slot metadata sane. Each check returns
    an empty string when the contract holds, else what broke. */
namespace StateInputChecks
{
inline juce::MemoryBlock saveState (HalQuorvelAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

/** The parameters connect every direct child of the live tree whose "id" names one, whatever
    its type: only PARAM children with a parameter's ID and, where they hold a value, a finite
    one inside its range may be there. */
inline juce::String checkLiveTree (HalQuorvelAudioProcessor& processor)
{
    for (const auto& child : processor.parameterState.copyState())
    {
        const auto id = child.getProperty ("id").toString();
        auto* parameter = processor.parameterState.getParameter (id);

        if (!child.hasType ("PARAM") || parameter == nullptr)
            return "the live tree holds " + child.getType().toString() + " \"" + id + "\"";

        if (!child.hasProperty ("value"))
            continue;

        const auto value = (float) (double) child.getProperty ("value");
        const auto& range = parameter->getNormalisableRange();

        if (!std::isfinite (value) || value < range.start || value > range.end)
            return "the live tree holds " + id + " = " + child.getProperty ("value").toString();
    }

    return {};
}

inline juce::String checkParametersAndSlots (HalQuorvelAudioProcessor& processor)
{
    if (const auto problem = checkLiveTree (processor); problem.isNotEmpty())
        return problem;

    for (auto* parameter : processor.getParameters())
    {
        const auto normalised = parameter->getValue();

        if (!std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            return "parameter " + parameter->getName (64) + " is " + juce::String (normalised);

        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto raw = processor.parameterState.getRawParameterValue (ranged->paramID)->load();
            const auto& range = ranged->getNormalisableRange();

            if (!std::isfinite (raw) || raw < range.start || raw > range.end)
                return "raw value of " + ranged->paramID + " is " + juce::String (raw);
        }
    }

    for (const auto slot : {0, 1})
    {
        std::vector<float> baseline;
        processor.getSlotBaseline (slot, baseline);

        // A restored baseline entry outside 0..1 is kept as the blob says; every comparison
        // clamps it, so only a non-finite one would do harm.
        for (const auto value : baseline)
            if (!std::isfinite (value))
                return "slot " + juce::String (slot) + " has the baseline entry " + juce::String (value);
    }

    return {};
}

/** Restores a host blob and checks the contract. */
inline juce::String checkStateBlob (HalQuorvelAudioProcessor& processor, const void* data, size_t numBytes)
{
    const auto before = saveState (processor);
    const auto xml = XmlInputGuard::parseBinaryEnvelope (data, numBytes);
    const auto refused = xml == nullptr || !xml->hasTagName ("QuorvelState");

    processor.setStateInformation (data, (int) juce::jmin (numBytes, (size_t) std::numeric_limits<int>::max()));

    if (refused && saveState (processor) != before)
        return "a refused blob changed the state";

    return checkParametersAndSlots (processor);
}

/** A host blob whose only slot block holds the bytes as its text, in JUCE's binary envelope:
    slot A, which is then the active one, or slot B made active by the blob. The fuzzers reach the
    XML of a slot block this way, which inside a blob is hidden behind Base64. */
inline juce::MemoryBlock blobWithSlotText (const void* data, size_t numBytes, bool slotA)
{
    juce::MemoryOutputStream block;
    block.writeInt (0x21324356);
    block.writeInt ((int) juce::jmin (numBytes, (size_t) std::numeric_limits<int>::max()));
    block.write (data, numBytes);

    juce::XmlElement root ("QuorvelState");
    root.setAttribute ("isStateA", slotA ? 1 : 0);
    root.createNewChildElement (slotA ? "STATE_A" : "STATE_B")
        ->addTextElement (juce::Base64::toBase64 (block.getData(), block.getDataSize()));

    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (root, blob);
    return blob;
}

/** Restores the bytes as the text of a slot block inside a host blob and checks the contract. */
inline juce::String checkSlotText (HalQuorvelAudioProcessor& processor, const void* data, size_t numBytes, bool slotA)
{
    const auto blob = blobWithSlotText (data, numBytes, slotA);
    return checkStateBlob (processor, blob.getData(), blob.getSize());
}

/** Loads preset file bytes (written to the given file first) and checks the contract. */
inline juce::String checkPresetFile (HalQuorvelAudioProcessor& processor, const juce::File& file, const void* data,
                                     size_t numBytes)
{
    if (!file.replaceWithData (data, numBytes) && numBytes > 0)
        return "could not write " + file.getFullPathName();

    const auto before = saveState (processor);
    const auto xml = XmlInputGuard::parseFile (file);
    const auto refused = xml == nullptr || !xml->hasTagName ("QuorvelParamsV2");

    processor.presetStore->loadPresetFile (file);

    if (refused && saveState (processor) != before)
        return "a refused preset file changed the state";

    return checkParametersAndSlots (processor);
}
} // namespace StateInputChecks
