// The engine's own test program is built without the plug-in's editor; a processor asked for an
// editor there gets JUCE's generic one.

#include "engine/HalQuorvelAudioProcessor.h"

juce::AudioProcessorEditor* HalQuorvelAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
