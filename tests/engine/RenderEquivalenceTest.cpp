// The renderer against stored reference renders: every setting the rendering benchmark measures,
// and a session in which every knob, the mode switches, the filters, the texture stage and the
// bypass move while it plays. The references were rendered by the engine before its speed-ups,
// so any change of the sound shows here: every sample must match to the last bit.
//
// The references hold every eighth sample of each channel as little-endian 32-bit floats, the
// channels interleaved. Run the test program with QUORVEL_WRITE_RENDER_REFERENCE set to a folder
// to write the files there instead of comparing.

#include "RenderHarness.h"
#include "bench/RenderSettings.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>

namespace ID = ParameterIds;

namespace
{
constexpr int blockSize = 512;
constexpr int numBlocks = 48;
constexpr int decimation = 8;

juce::AudioBuffer<float> input()
{
    auto source = RenderSettings::musicLikeInput (numBlocks * blockSize);
    // A louder stretch in the middle drives the compressors and the limiter.
    source.applyGainRamp (numBlocks * blockSize / 3, numBlocks * blockSize / 3, 1.0f, 3.0f);
    return source;
}

using BlockHook = std::function<void (RenderHarness&, int block)>;

juce::AudioBuffer<float> renderBlocks (RenderHarness& harness, const BlockHook& beforeBlock)
{
    auto buffer = input();

    for (int b = 0; b < numBlocks; ++b)
    {
        beforeBlock (harness, b);
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), 2, b * blockSize, blockSize);
        harness.render (piece);
    }

    return buffer;
}

juce::AudioBuffer<float> renderSetting (const RenderSettings::Setting& setting)
{
    RenderHarness harness (2, 48000.0, blockSize);

    for (const auto& [id, value] : setting.values)
        harness.set (id, value);

    harness.getProcessor().setV3Enabled (setting.texture);
    harness.prepare();
    return renderBlocks (harness, [] (RenderHarness&, int) {});
}

/** Every control moves: amounts ramp in and out, modes and tone characters switch, filters are
    switched on, swept and switched off, and the bypass crossfades out and back in. */
juce::AudioBuffer<float> renderAutomation (RenderHarness::Builder builder)
{
    RenderHarness harness (2, 48000.0, blockSize, builder);
    harness.prepare();

    return renderBlocks (
        harness,
        [] (RenderHarness& h, int b)
        {
            auto& processor = h.getProcessor();

            // A slow sweep of the input gain and of the TAPE amount, on every block.
            h.set (ID::inputGain, -6.0f + 0.25f * (float) b);

            if (b >= 6 && b < 30)
                h.set (ID::tapeMix, 4.0f * (float) (b - 6));

            switch (b)
            {
                case 2:
                    h.set (ID::toneTilt, 5.0f);
                    break;
                case 4:
                    h.set (ID::lowCutFreq, 80.0f);
                    h.set (ID::highCutFreq, 9000.0f);
                    break;
                case 5:
                    h.set (ID::lowCutFreq, 140.0f);
                    break;
                case 8:
                    h.set (ID::tubeMix, 70.0f);
                    h.set (ID::fetMix, 50.0f);
                    break;
                case 10:
                    h.set (ID::cleanMode, 2.0f);
                    break;
                case 12:
                    h.set (ID::sslMix, 60.0f);
                    h.set (ID::neveMix, 50.0f);
                    h.set (ID::clarityOn, 1.0f);
                    break;
                case 14:
                    h.set (ID::ureiMix, 80.0f);
                    h.set (ID::depthGain, 4.0f);
                    break;
                case 16:
                    h.set (ID::outputHpf, 60.0f);
                    h.set (ID::outputLpf, 12000.0f);
                    h.set (ID::autoGainOn, 1.0f);
                    break;
                case 18:
                    h.set (ID::clipMode, 2.0f);
                    processor.setV3Enabled (true);
                    processor.setV3Amount (2.0f);
                    break;
                case 20:
                    h.set (ID::cleanMode, 1.0f);
                    h.set (ID::toneTilt, -6.0f);
                    h.set (ID::lowCutFreq, 0.0f);
                    break;
                case 22:
                    h.set (ID::fetMix, 0.0f);
                    h.set (ID::outputGain, -3.0f);
                    h.set (ID::globalMix, 70.0f);
                    break;
                case 24:
                    h.set (ID::bypassOn, 1.0f);
                    break;
                case 27:
                    h.set (ID::bypassOn, 0.0f);
                    h.set (ID::clarityOn, 0.0f);
                    h.set (ID::cleanMode, 0.0f);
                    break;
                case 30:
                    h.set (ID::depthGain, -3.0f);
                    h.set (ID::highCutFreq, 20001.0f);
                    h.set (ID::outputHpf, 0.0f);
                    h.set (ID::clipMode, 1.0f);
                    break;
                case 33:
                    for (const auto* id : {ID::tubeMix, ID::tapeMix, ID::sslMix, ID::ureiMix, ID::neveMix})
                        h.set (id, 0.0f);

                    processor.setV3Enabled (false);
                    h.set (ID::toneTilt, 0.0f);
                    break;
                case 38:
                    h.set (ID::tapeMix, 100.0f);
                    h.set (ID::fetMix, 100.0f);
                    h.set (ID::autoGainOn, 0.0f);
                    break;
                default:
                    break;
            }
        });
}

juce::File referenceFolder()
{
    return juce::File (QUORVEL_SOURCE_DIR).getChildFile ("tests/engine/data/render-reference");
}

std::vector<float> decimated (const juce::AudioBuffer<float>& buffer)
{
    std::vector<float> samples;

    for (int i = 0; i < buffer.getNumSamples(); i += decimation)
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            samples.push_back (buffer.getSample (c, i));

    return samples;
}

void checkAgainstReference (const juce::String& name, const juce::AudioBuffer<float>& rendered)
{
    const auto samples = decimated (rendered);
    const auto fileName = name + ".f32";

    if (const auto* outFolder = std::getenv ("QUORVEL_WRITE_RENDER_REFERENCE"))
    {
        const auto file = juce::File (outFolder).getChildFile (fileName);
        file.deleteFile();
        ASSERT_TRUE (file.replaceWithData (samples.data(), samples.size() * sizeof (float)));
        return;
    }

    juce::MemoryBlock stored;
    ASSERT_TRUE (referenceFolder().getChildFile (fileName).loadFileAsData (stored)) << fileName;
    ASSERT_EQ (stored.getSize(), samples.size() * sizeof (float)) << fileName;

    std::vector<float> reference (samples.size());
    std::memcpy (reference.data(), stored.getData(), stored.getSize());

    auto largest = 0.0f;
    size_t where = 0, differing = 0;

    for (size_t i = 0; i < samples.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (samples[i])) << name << " sample " << i;

        if (std::memcmp (&samples[i], &reference[i], sizeof (float)) != 0)
            ++differing;

        const auto difference = std::abs (samples[i] - reference[i]);

        if (difference > largest)
        {
            largest = difference;
            where = i;
        }
    }

    EXPECT_EQ (differing, 0u) << name << ": largest difference " << largest << " at decimated sample " << where << ": "
                              << samples[where] << " instead of " << reference[where];
}
} // namespace

TEST (RenderEquivalence, EveryBenchmarkSettingRendersAsTheReference)
{
    for (const auto& setting : RenderSettings::all())
    {
        SCOPED_TRACE (setting.name);
        checkAgainstReference (setting.name, renderSetting (setting));
    }
}

TEST (RenderEquivalence, MovingAutomationRendersAsTheReference)
{
    checkAgainstReference ("Automation", renderAutomation (RenderHarness::Builder::afterEachBlock));
}

// A host's offline bounce, with the builder on its own thread, renders the same.
TEST (RenderEquivalence, MovingAutomationRendersAsTheReferenceOffline)
{
    checkAgainstReference ("Automation", renderAutomation (RenderHarness::Builder::backgroundOffline));
}

// The references are only worth something if they are not silence and not the dry input.
TEST (RenderEquivalence, ReferencesAreProcessedSound)
{
    if (std::getenv ("QUORVEL_WRITE_RENDER_REFERENCE") != nullptr)
        GTEST_SKIP();

    const auto dry = decimated (input());

    for (const auto* name : {"Everything", "TAPE", "Automation"})
    {
        juce::MemoryBlock stored;
        ASSERT_TRUE (referenceFolder().getChildFile (juce::String (name) + ".f32").loadFileAsData (stored));
        ASSERT_EQ (stored.getSize(), dry.size() * sizeof (float));
        const auto* reference = static_cast<const float*> (stored.getData());

        auto peak = 0.0f, largestChange = 0.0f;

        for (size_t i = 0; i < dry.size(); ++i)
        {
            peak = juce::jmax (peak, std::abs (reference[i]));
            largestChange = juce::jmax (largestChange, std::abs (reference[i] - dry[i]));
        }

        EXPECT_GT (peak, 0.1f) << name;
        EXPECT_GT (largestChange, 0.01f) << name;
    }
}
