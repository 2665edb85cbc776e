/*
 * Loads the built VST3 bundle through JUCE's hosting classes and reaches its parameters the way a
 * host test needs them. describe scans the bundle and keeps the first type found, create hands
 * that description to a fresh format manager, and findParameter and setFromText then work on the
 * instance that create returned. Each helper reports a problem as a non-fatal gtest failure and
 * returns an empty description or null, so callers still have to check what they get back.
 */
#include "HostedPlugin.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

namespace HostedPlugin
{
// The path comes from a macro that the build must define at compile time.
juce::File getBundle() { return juce::File (QUORVEL_VST3_BUNDLE); }

juce::PluginDescription describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, getBundle().getFullPathName());

    if (types.isEmpty())
    {
        ADD_FAILURE() << "no plug-in found in " << getBundle().getFullPathName();
        return {};
    }

    // Only the first type is used; any other types in the same bundle are ignored.
    return *types[0];
}

std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate, int blockSize)
{
    juce::AudioPluginFormatManager manager;
    manager.addFormat (new juce::VST3PluginFormat());

    juce::String error;
    auto instance = manager.createPluginInstance (describe(), sampleRate, blockSize, error);

    if (instance == nullptr)
        ADD_FAILURE() << "could not load the plug-in: " << error;

    return instance;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& id)
{
    // The VST3 client publishes hashed numeric IDs, so a hosted parameter is found by its
    // position, which the plug-in keeps fixed.
    const auto& parameters = instance.getParameters();

    // Position i in ParameterIds::all is taken as the instance's parameter index. An ID not in the
    // list gives null, and so does one whose position is past the instance's parameter count: an
    // ID at position 3 on an instance with only 3 parameters is not found.
    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
        if (id == ParameterIds::all[i] && (int) i < parameters.size())
            return parameters[(int) i];

    return nullptr;
}

void setFromText (juce::AudioPluginInstance& instance, const juce::String& id, const juce::String& text)
{
    auto* parameter = findParameter (instance, id);

    if (parameter == nullptr)
    {
        ADD_FAILURE() << "no parameter " << id;
        return;
    }

    parameter->beginChangeGesture();
    // The normalised value comes from the parameter's own text parsing, so whatever that parsing
    // makes of the text is what gets set.
    parameter->setValueNotifyingHost (parameter->getValueForText (text));
    parameter->endChangeGesture();
}
} // namespace HostedPlugin
