// Audio that is not a number, or infinite, or so large that a stage overflows: a bad sample from
// an upstream plug-in must never cost the user the track. Non-finite input samples are rendered
// as silence, dry copy included, and a render that still turns non-finite starts again from the
// state preparation leaves, so the output is finite in every block, in every setting, in mono
// and in stereo, and the plug-in plays on.

#include "RenderHarness.h"
#include "bench/RenderSettings.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace ID = ParameterIds;

namespace
{
constexpr int blockSize = 512;
constexpr int numBlocks = 40;
constexpr int faultBlock = 6;
constexpr int faultSample = faultBlock * blockSize + 100;

/** What arrives in the first channel: one bad sample, or a whole block of huge ones. */
struct Fault
{
    const char* name;
    float value;
    int length;

    bool isFinite() const { return std::isfinite (value); }
};

const std::vector<Fault>& faults()
{
    static const std::vector<Fault> list{
        {"NaN", std::numeric_limits<float>::quiet_NaN(), 1},
        {"+Inf", std::numeric_limits<float>::infinity(), 1},
        {"-Inf", -std::numeric_limits<float>::infinity(), 1},
        {"1e30", 1.0e30f, 1},
        {"FLT_MAX block", FLT_MAX, blockSize},
    };

    return list;
}

struct Setting
{
    std::string name;
    std::vector<std::pair<const char*, float>> values;
    bool texture = false;
};

/** The benchmark's settings (defaults, each flavour, everything on), the bypass, and everything
    on in CLEAN, whose pre-shaper leaves loud input as loud as it came. */
std::vector<Setting> settings()
{
    std::vector<Setting> list;

    for (const auto& s : RenderSettings::all())
        list.push_back ({s.name, s.values, s.texture});

    list.push_back ({"Bypass", {{ID::bypassOn, 1.0f}}, false});

    auto everythingClean = list[1];
    everythingClean.name = "Everything_CLEAN";
    everythingClean.values.push_back ({ID::cleanMode, 2.0f});
    list.push_back (everythingClean);

    auto bypassClean = everythingClean;
    bypassClean.name = "Everything_CLEAN_bypassed";
    bypassClean.values.push_back ({ID::bypassOn, 1.0f});
    list.push_back (bypassClean);
    return list;
}

juce::AudioBuffer<float> input (int numChannels)
{
    const auto music = RenderSettings::musicLikeInput (numBlocks * blockSize);
    juce::AudioBuffer<float> buffer (numChannels, numBlocks * blockSize);

    for (int c = 0; c < numChannels; ++c)
        buffer.copyFrom (c, 0, music, c, 0, buffer.getNumSamples());

    return buffer;
}

juce::AudioBuffer<float> render (const Setting& setting, int numChannels, const juce::AudioBuffer<float>& source,
                                 std::unique_ptr<RenderHarness>* keep = nullptr)
{
    auto harness = std::make_unique<RenderHarness> (numChannels, 48000.0, blockSize);

    for (const auto& [id, value] : setting.values)
        harness->set (id, value);

    harness->getProcessor().setV3Enabled (setting.texture);
    harness->prepare();
    auto output = harness->rendered (source);

    if (keep != nullptr)
        *keep = std::move (harness);

    return output;
}

/** The first sample that is not finite, as "channel c, sample i", or empty. */
std::string firstNonFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            if (!std::isfinite (buffer.getSample (c, i)))
                return "channel " + std::to_string (c) + ", sample " + std::to_string (i) + " (block " +
                       std::to_string (i / blockSize) + ")";

    return {};
}

/** Every filter memory, follower, gain and smoother value of the renderer is finite. */
std::string firstNonFiniteState (HalQuorvelAudioProcessor& p)
{
    auto finite = [] (float x) { return std::isfinite (x); };

    for (auto* bank : {&p.inputHighPass, &p.inputLowPass, &p.outputHighPass, &p.outputLowPass})
        for (const auto& filter : *bank)
            if (!finite (filter.section (0).s1) || !finite (filter.section (0).s2))
                return "a cut filter";

    for (auto* bank : {&p.tiltBrightLowShelf, &p.tiltBrightHighShelf, &p.tiltDarkLowShelf, &p.tiltDarkHighShelf,
                       &p.clarityBrightShelf, &p.clarityDarkShelf,    &p.depthShelf,       &p.tapePreEmphasis,
                       &p.tapeDeEmphasis,     &p.tapeHighPass,        &p.tapeShelf4k,      &p.tapeShelf10k,
                       &p.tapeMidPeak,        &p.tapeLowPeak,         &p.tapeHeadBump,     &p.punchPeak,
                       &p.tubePeak,           &p.warmthHighPeak,      &p.warmthLowPeak,    &p.fetDcBlocker})
        for (auto& filter : *bank)
            if (!finite (filter.section().s0) || !finite (filter.section().s1))
                return "an IIR filter";

    if (!finite (p.tapeDetectorHighPass.section().s0) || !finite (p.tapeDetectorHighPass.section().s1))
        return "the TAPE detector's high-pass";

    for (auto* values : {&p.tapeSatEnvelope, &p.tapeLowpassState, &p.fetEnvelope, &p.fetSmoothedGain,
                         &p.fetPreviousGain, &p.fetTargetGain, &p.limiterGain})
        for (const auto x : *values)
            if (!finite (x))
                return "a TAPE, FET or limiter follower";

    for (const auto x : {p.driftWalk, p.driftSmoothed, p.tapeDetectorEnvelope, p.tapeGainReductionDb})
        if (!finite (x))
            return "the TAPE drift or detector";

    const auto& a = p.autoGainState;

    for (const auto x :
         {a.gain, a.targetGain, a.gateSmoothed, a.dryPower, a.wetPower, a.dryPeak, a.wetPeak, a.peakFactor})
        if (!finite (x))
            return "the automatic gain";

    return {};
}
} // namespace

TEST (NonFiniteInput, OutputStaysFiniteAndThePluginPlaysOnInEverySetting)
{
    for (const auto& setting : settings())
    {
        for (const auto numChannels : {2, 1})
        {
            const auto clean = input (numChannels);
            const auto reference = render (setting, numChannels, clean);
            ASSERT_EQ (firstNonFinite (reference), "") << setting.name;

            for (const auto& fault : faults())
            {
                SCOPED_TRACE (setting.name + ", " + std::to_string (numChannels) + " channels, " + fault.name);

                auto faulty = clean;

                for (int i = faultSample; i < faultSample + fault.length; ++i)
                    faulty.setSample (0, i, (i % 2 == 0 ? 1.0f : -1.0f) * fault.value);

                std::unique_ptr<RenderHarness> harness;
                const auto output = render (setting, numChannels, faulty, &harness);

                EXPECT_EQ (firstNonFinite (output), "");
                EXPECT_EQ (firstNonFiniteState (harness->getProcessor()), "");

                if (!fault.isFinite())
                {
                    // Rendered as silence, to the last bit.
                    auto silenced = clean;

                    for (int i = faultSample; i < faultSample + fault.length; ++i)
                        silenced.setSample (0, i, 0.0f);

                    EXPECT_TRUE (buffersAreIdentical (output, render (setting, numChannels, silenced)));
                }
                else
                {
                    // A finite sample is audio, however loud: the compressors and the limiter
                    // may take their time to recover from it, but the plug-in plays on.
                    for (int c = 0; c < numChannels; ++c)
                        EXPECT_GT (gainToDb (rmsOf (output, c, (numBlocks - 4) * blockSize, numBlocks * blockSize)),
                                   -70.0)
                            << "channel " << c;
                }
            }
        }
    }
}

TEST (NonFiniteInput, ARenderThatOverflowsIsSilencedAndStartsAgainAsAFreshlyPreparedOne)
{
    // In CLEAN the pre-shaper leaves huge input as it is, and the stages overflow. Settings whose
    // coefficient sets a fresh preparation asks for differently (WARMTH in CLEAN) and the texture
    // stage (its noise phase runs on through preparations) are left out.
    const std::vector<Setting> cleanSettings{
        {"CLEAN", {}},
        {"CLEAN FET", {{ID::fetMix, 100.0f}}},
        {"CLEAN TUBE", {{ID::tubeMix, 100.0f}}},
        {"CLEAN TAPE", {{ID::tapeMix, 100.0f}}},
        {"CLEAN PUNCH", {{ID::sslMix, 100.0f}}},
        {"CLEAN QUOR", {{ID::ureiMix, 100.0f}}},
        {"CLEAN many",
         {{ID::fetMix, 80.0f},
          {ID::tubeMix, 60.0f},
          {ID::tapeMix, 70.0f},
          {ID::sslMix, 50.0f},
          {ID::ureiMix, 40.0f},
          {ID::toneTilt, -4.0f},
          {ID::depthGain, 3.0f},
          {ID::lowCutFreq, 60.0f},
          {ID::highCutFreq, 14000.0f},
          {ID::outputHpf, 30.0f},
          {ID::outputLpf, 17000.0f},
          {ID::autoGainOn, 1.0f},
          {ID::clipMode, 1.0f}}},
    };

    for (const auto& setting : cleanSettings)
    {
        for (const auto numChannels : {2, 1})
        {
            SCOPED_TRACE (setting.name + ", " + std::to_string (numChannels) + " channels");

            auto prepared = [&]
            {
                auto harness = std::make_unique<RenderHarness> (numChannels, 48000.0, blockSize);

                for (const auto& [id, value] : setting.values)
                    harness->set (id, value);

                harness->set (ID::cleanMode, 2.0f);
                harness->prepare();
                return harness;
            };

            const auto music = input (numChannels);
            juce::AudioBuffer<float> before (numChannels, 10 * blockSize), after (numChannels, 20 * blockSize);

            for (int c = 0; c < numChannels; ++c)
            {
                before.copyFrom (c, 0, music, c, 0, before.getNumSamples());
                after.copyFrom (c, 0, music, c, before.getNumSamples(), after.getNumSamples());
            }

            auto played = prepared();
            played->render (before);

            juce::AudioBuffer<float> huge (numChannels, blockSize);

            for (int c = 0; c < numChannels; ++c)
                for (int i = 0; i < blockSize; ++i)
                    huge.setSample (c, i, (i % 2 == 0 ? 1.0f : -1.0f) * FLT_MAX);

            played->render (huge);

            for (int c = 0; c < numChannels; ++c)
                EXPECT_EQ (peakOf (huge, c, 0, blockSize), 0.0f) << "the overflowing block is silenced";

            EXPECT_EQ (firstNonFiniteState (played->getProcessor()), "");

            // Both go on from the same drift.
            played->getProcessor().seedTapeDriftForTesting (RenderHarness::driftSeed);
            auto fresh = prepared();

            const auto fromRestart = played->rendered (after);
            const auto fromPreparation = fresh->rendered (after);
            EXPECT_TRUE (buffersAreIdentical (fromRestart, fromPreparation));
            EXPECT_GT (peakOf (fromRestart, 0, 0, after.getNumSamples()), 0.1f);
        }
    }
}

TEST (NonFiniteInput, ASampleThatOverflowsTapesIdleDetectorSilencesItsBlock)
{
    // With TAPE out its detector still hears every sample. At an amount too small to bring the
    // stage in, the detector's cubic is not quite 0, and a sample loud enough for it to overflow
    // turns non-finite there, even though nothing else overflows: the block is silenced, with
    // every state left finite.
    for (const auto numChannels : {2, 1})
    {
        SCOPED_TRACE (std::to_string (numChannels) + " channels");
        RenderHarness harness (numChannels, 48000.0, blockSize);
        harness.set (ID::cleanMode, 2.0f);
        harness.set (ID::tapeMix, 0.0005f);
        harness.prepare();

        const auto music = input (numChannels);
        juce::AudioBuffer<float> before (numChannels, 10 * blockSize), loud (numChannels, blockSize);

        // Quiet music before it, so that the detector's envelope lies low.
        for (int c = 0; c < numChannels; ++c)
        {
            before.copyFrom (c, 0, music, c, 0, before.getNumSamples());
            loud.copyFrom (c, 0, music, c, before.getNumSamples(), blockSize);
        }

        before.applyGain (0.01f);
        loud.applyGain (0.01f);

        loud.setSample (0, 100, 1.0e20f);
        harness.render (before);
        harness.render (loud);

        for (int c = 0; c < numChannels; ++c)
            EXPECT_EQ (peakOf (loud, c, 0, blockSize), 0.0f) << "channel " << c;

        EXPECT_EQ (firstNonFiniteState (harness.getProcessor()), "");
    }
}
