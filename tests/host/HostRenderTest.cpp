// Renders the built VST3 as a DAW would, in settings like the factory presets', in stereo and in
// mono: the output stays finite and carries the signal, also after a sample that is not a number.

#include "HostedPlugin.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ID = ParameterIds;

namespace
{
// A named group of parameter edits, each a parameter ID with the text to set it from; the name
// goes into the trace of a failure.
struct Setting
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> values;
};

// The list is a function-local static, built on the first call. "Default" has no edits and renders
// a fresh instance. "Everything Loud" drives every saturation mix to 100 with large gains and
// clipping off, the hardest case for keeping the output finite.
const std::vector<Setting>& factoryLikeSettings()
{
    static const std::vector<Setting> settings{
        {"Default", {}},
        {"Warm Tape", {{ID::tapeMix, "65"}, {ID::neveMix, "30"}, {ID::toneTilt, "-2"}, {ID::outputLpf, "16000"}}},
        {"Punchy Drums", {{ID::sslMix, "70"}, {ID::fetMix, "45"}, {ID::clipMode, "AGGRO"}, {ID::autoGainOn, "On"}}},
        {"Tube Vocal", {{ID::tubeMix, "55"}, {ID::lowCutFreq, "90"}, {ID::toneTilt, "3"}}},
        {"Quor Crush",
         {{ID::ureiMix, "100"}, {ID::cleanMode, "QUORTER"}, {ID::inputGain, "12"}, {ID::outputGain, "-6"}}},
        {"Clean Master",
         {{ID::cleanMode, "CLEAN"},
          {ID::fetMix, "30"},
          {ID::tapeMix, "20"},
          {ID::depthGain, "2"},
          {ID::outputHpf, "25"},
          {ID::globalMix, "80"}}},
        {"Everything Loud",
         {{ID::fetMix, "100"},
          {ID::tubeMix, "100"},
          {ID::tapeMix, "100"},
          {ID::ureiMix, "100"},
          {ID::sslMix, "100"},
          {ID::neveMix, "100"},
          {ID::inputGain, "24"},
          {ID::depthGain, "24"},
          {ID::toneTilt, "12"},
          {ID::clarityOn, "Off"},
          {ID::highCutFreq, "400"},
          {ID::clipMode, "OFF"}}},
    };

    return settings;
}
} // namespace

TEST (HostedPlugin, RendersFactoryLikeSettingsInStereoAndMonoToFiniteOutput)
{
    for (const auto& setting : factoryLikeSettings())
    {
        for (const auto& set : {juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono()})
        {
            SCOPED_TRACE (juce::String (setting.name) + ", " + set.getDescription());
            // A new instance for each setting and channel set, so no state carries over from one
            // case to the next.
            auto instance = HostedPlugin::create (48000.0, 512);
            ASSERT_NE (instance, nullptr);

            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (set);
            layout.outputBuses.add (set);
            ASSERT_TRUE (instance->setBusesLayout (layout));

            // The edits go in before prepareToPlay, the order a host follows when it restores a
            // project.
            for (const auto& [id, text] : setting.values)
                HostedPlugin::setFromText (*instance, id, text);

            instance->prepareToPlay (48000.0, 512);
            const auto numChannels = set.size();
            juce::AudioBuffer<float> buffer (numChannels, 512);
            juce::MidiBuffer midi;
            // The fixed seed makes the noise the same on every run, so a failure reproduces.
            juce::Random random (5);
            auto peak = 0.0f;

            // 190 blocks of 512 samples is 97,280 samples, a little over two seconds at 48 kHz.
            for (int b = 0; b < 190; ++b)
            {
                for (int c = 0; c < numChannels; ++c)
                    for (int i = 0; i < 512; ++i)
                    {
                        // t counts from the start of the run, not of the block, so both tones
                        // continue across block edges. Every channel gets the same tones but its
                        // own noise draws.
                        const auto t = (float) (b * 512 + i) / 48000.0f;
                        // The input peaks at no more than 0.4 + 0.2 + 0.05 = 0.65.
                        buffer.setSample (c, i,
                                          0.4f * std::sin (6.2831853f * 110.0f * t) +
                                              0.2f * std::sin (6.2831853f * 2300.0f * t) +
                                              0.1f * (random.nextFloat() - 0.5f));
                    }

                instance->processBlock (buffer, midi);

                for (int c = 0; c < numChannels; ++c)
                    for (int i = 0; i < 512; ++i)
                    {
                        ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "block " << b << " channel " << c;
                        peak = juce::jmax (peak, std::abs (buffer.getSample (c, i)));
                    }
            }

            // A peak above 0.01 over all blocks and channels shows the output carries signal, not
            // merely a finite silence.
            EXPECT_GT (peak, 0.01f);
            instance->releaseResources();
        }
    }
}

TEST (HostedPlugin, OneNaNInputSampleLeavesTheOutputFiniteAndPlaying)
{
    // One bad sample from a plug-in upstream, with the bypass on as well as off: the output of
    // both channels stays finite and carries the signal again.
    for (const auto* bypass : {"Off", "On"})
    {
        // Each bypass state gets its own instance, with the bypass set before preparation, so both
        // paths meet the same NaN.
        SCOPED_TRACE (juce::String ("bypass ") + bypass);
        auto instance = HostedPlugin::create (48000.0, 512);
        ASSERT_NE (instance, nullptr);
        HostedPlugin::setFromText (*instance, ID::tubeMix, "60");
        HostedPlugin::setFromText (*instance, ID::bypassOn, bypass);
        instance->prepareToPlay (48000.0, 512);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        auto lastPeak = 0.0f;

        for (int b = 0; b < 40; ++b)
        {
            // 0.02 radians per sample is a period of about 314 samples, so each 512-sample block
            // holds more than a full cycle and peaks near 0.4.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (c, i, 0.4f * std::sin (0.02f * (float) (b * 512 + i)));

            // The only NaN sits in block 10, channel 0, sample 200. Channel 1 never gets one, yet
            // both channels are checked in every block.
            if (b == 10)
                buffer.setSample (0, 200, std::numeric_limits<float>::quiet_NaN());

            instance->processBlock (buffer, midi);
            // The peak is reset for every block, so after the loop it holds only block 39, 29
            // blocks after the NaN; above 0.1 means the signal came back rather than staying
            // muted.
            lastPeak = 0.0f;

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                {
                    ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "block " << b << " channel " << c;
                    lastPeak = juce::jmax (lastPeak, std::abs (buffer.getSample (c, i)));
                }
        }

        EXPECT_GT (lastPeak, 0.1f);
        instance->releaseResources();
    }
}
