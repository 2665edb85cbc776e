// The renderer against stored reference renders: every setting the rendering benchmark measures,
// and a session in which every knob, the mode switches, the filters, the texture stage and the
// bypass move while it plays. The references were rendered by the engine before its speed-ups,
// so any change of the sound shows here: every sample must match to the last bit.
//
// The references hold every eighth sample of each channel as little-endian 32-bit floats, the
// channels interleaved. A second, smaller table renders a few settings and the session in other
// forms (mono and stereo, odd and tiny blocks, other sample rates) and keeps only a checksum of
// each whole render's bits. Run the test program with QUORVEL_WRITE_RENDER_REFERENCE set to a
// folder to write the files there instead of comparing.

#include "RenderHarness.h"
#include "bench/RenderSettings.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>

namespace ID = ParameterIds;

namespace
{
/** How a render is run: the channels, the sample rate, the host's block size and the length in
    segments. The session's moves fall on segment starts, each at the block that holds it. */
struct Format
{
    int numChannels = 2;
    double sampleRate = 48000.0;
    int blockSize = 512;
    int numSegments = 48;
    int segmentLength = 512;

    int length() const { return numSegments * segmentLength; }
};

constexpr Format referenceFormat;
constexpr int decimation = 8;

juce::AudioBuffer<float> input (const Format& format = referenceFormat)
{
    const auto length = format.length();
    auto source = RenderSettings::musicLikeInput (length);
    // A louder stretch in the middle drives the compressors and the limiter.
    source.applyGainRamp (length / 3, length / 3, 1.0f, 3.0f);

    if (format.numChannels == 1)
        source.setSize (1, length, true);

    return source;
}

using SegmentHook = std::function<void (RenderHarness&, int segment)>;

juce::AudioBuffer<float> renderBlocks (RenderHarness& harness, const Format& format, const SegmentHook& atSegment)
{
    auto buffer = input (format);
    const auto length = format.length();
    int nextSegment = 0;

    for (int start = 0; start < length; start += format.blockSize)
    {
        const auto blockLength = juce::jmin (format.blockSize, length - start);

        for (; nextSegment < format.numSegments && nextSegment * format.segmentLength < start + blockLength;
             ++nextSegment)
            atSegment (harness, nextSegment);

        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), format.numChannels, start, blockLength);
        harness.render (piece);
    }

    return buffer;
}

juce::AudioBuffer<float> renderSetting (const RenderSettings::Setting& setting, const Format& format = referenceFormat)
{
    RenderHarness harness (format.numChannels, format.sampleRate, format.blockSize);

    for (const auto& [id, value] : setting.values)
        harness.set (id, value);

    harness.getProcessor().setV3Enabled (setting.texture);
    harness.prepare();
    return renderBlocks (harness, format, [] (RenderHarness&, int) {});
}

/** Every control moves: amounts ramp in and out, modes and tone characters switch, filters are
    switched on, swept and switched off, and the bypass crossfades out and back in. */
juce::AudioBuffer<float> renderAutomation (RenderHarness::Builder builder, const Format& format = referenceFormat)
{
    RenderHarness harness (format.numChannels, format.sampleRate, format.blockSize, builder);
    harness.prepare();

    return renderBlocks (
        harness, format,
        [] (RenderHarness& h, int b)
        {
            auto& processor = h.getProcessor();

            // A slow sweep of the input gain and of the TAPE amount, on every segment.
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

namespace
{
/** FNV-1a over the bits of every sample, channel after channel. */
std::uint64_t checksumOf (const juce::AudioBuffer<float>& buffer)
{
    std::uint64_t hash = 14695981039346656037ull;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sample = buffer.getSample (c, i);
            std::uint32_t bits;
            std::memcpy (&bits, &sample, sizeof bits);

            for (int b = 0; b < 4; ++b)
            {
                hash ^= (bits >> (8 * b)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }

    return hash;
}

struct TableCase
{
    juce::String name;
    Format format;
    std::function<juce::AudioBuffer<float> (const Format&)> render;
};

/** A few settings and the session, mono and stereo, in tiny, odd and uneven blocks (the TAPE
    stage's pieces end short), at two other sample rates. */
std::vector<TableCase> tableCases()
{
    std::vector<TableCase> cases;
    std::vector<std::pair<juce::String, std::function<juce::AudioBuffer<float> (const Format&)>>> renders;

    for (const auto& setting : RenderSettings::all())
        if (juce::StringArray{"Defaults", "FET_CLEAN", "TAPE", "Everything"}.contains (setting.name))
            renders.emplace_back (setting.name, [&setting] (const Format& f) { return renderSetting (setting, f); });

    renders.emplace_back ("Automation", [] (const Format& f)
                          { return renderAutomation (RenderHarness::Builder::afterEachBlock, f); });

    for (const auto& [name, render] : renders)
        for (const auto numChannels : {1, 2})
            for (const auto sampleRate : {44100.0, 96000.0})
                for (const auto blockSize : {1, 65, 97, 333})
                {
                    Format format;
                    format.numChannels = numChannels;
                    format.sampleRate = sampleRate;
                    format.blockSize = blockSize;
                    format.segmentLength = 256;
                    cases.push_back ({name + " " + juce::String (numChannels) + "ch " +
                                          juce::String ((int) sampleRate) + "Hz " + juce::String (blockSize),
                                      format, render});
                }

    return cases;
}

juce::String checksumText (std::uint64_t checksum)
{
    return juce::String::toHexString ((juce::int64) checksum).paddedLeft ('0', 16);
}
} // namespace

TEST (RenderEquivalence, EveryChannelCountRateAndBlockSizeRendersAsTheReference)
{
    const auto fileName = juce::String ("checksums.txt");
    const auto* outFolder = std::getenv ("QUORVEL_WRITE_RENDER_REFERENCE");
    std::map<juce::String, juce::String> stored;

    if (outFolder == nullptr)
    {
        juce::StringArray lines;
        referenceFolder().getChildFile (fileName).readLines (lines);

        for (const auto& line : lines)
            if (line.isNotEmpty())
                stored[line.upToLastOccurrenceOf (" ", false, false)] = line.fromLastOccurrenceOf (" ", false, false);
    }

    juce::String written;
    size_t compared = 0;

    for (const auto& c : tableCases())
    {
        const auto rendered = c.render (c.format);
        ASSERT_EQ (rendered.getNumChannels(), c.format.numChannels);
        const auto checksum = checksumText (checksumOf (rendered));
        written << c.name << " " << checksum << "\n";

        if (outFolder == nullptr)
        {
            ASSERT_EQ (stored.count (c.name), 1u) << c.name;
            EXPECT_EQ (checksum, stored[c.name]) << c.name;
            ++compared;
        }
    }

    if (outFolder != nullptr)
        ASSERT_TRUE (juce::File (outFolder).getChildFile (fileName).replaceWithText (written));
    else
        EXPECT_EQ (stored.size(), compared);
}
