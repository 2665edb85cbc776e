#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Loads the built Quorvel.vst3 bundle through JUCE's VST3 hosting, the way a DAW does. */
namespace HostedPlugin
{
juce::File getBundle();
juce::PluginDescription describe();
std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate = 48000.0, int blockSize = 512);

/** Finds a hosted parameter by the ID the plug-in gave it. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance&, const juce::String& id);

/** Sets a hosted parameter from a plain value, going through its text conversion. */
void setFromText (juce::AudioPluginInstance&, const juce::String& id, const juce::String& text);
} // namespace HostedPlugin
