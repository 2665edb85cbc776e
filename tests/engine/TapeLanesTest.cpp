// The TAPE stage's lane forms against their scalar originals, bit for bit, and the level
// detector's shortcuts against its full form.

#include "RenderHarness.h"
#include "engine/HalQuorvelAudioProcessor.h"
#include "engine/dsp/FloatPairMath.h"
#include "engine/dsp/IirSectionPair.h"
#include "engine/dsp/SaturationCurves.h"
#include "engine/render/TapeDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }
} // namespace

TEST (TapeLanes, DecibelsToGainMatchesTheScalarFormInBothLanes)
{
    std::vector<float> values{-60.0f,
                              60.0f,
                              std::nextafter (-60.0f, 0.0f),
                              std::nextafter (60.0f, 0.0f),
                              -0.0f,
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              1.0e30f,
                              -1.0e30f};

    for (auto d = -61.0f; d < 61.0f; d += 0.000731f)
        values.push_back (d);

    for (size_t n = 0; n < values.size(); ++n)
    {
        const auto left = values[n], right = values[values.size() - 1 - n];
        const auto lanes = decibelsToGain (FloatPair (left, right));
        ASSERT_TRUE (sameBits (lanes.first(), decibelsToGain (left))) << left;
        ASSERT_TRUE (sameBits (lanes.second(), decibelsToGain (right))) << right;
    }
}

TEST (TapeLanes, ChoicesAndLimitsMatchTheScalarFormsInBothLanes)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<float> values{
        0.0f, -0.0f, 0.08f, std::nextafter (0.08f, 1.0f), -1.0e-40f, 0.25f, -0.25f, 0.3f, 7.0f, -7.0f, inf, -inf, nan};

    for (const auto x : values)
        for (const auto y : values)
        {
            const FloatPair lanes (x, y);
            // A NaN's sign is the compiler's choice in the scalar forms (it may turn -x / 2 into x / -2).
            const auto same = [] (float a, float b) { return sameBits (a, b) || (std::isnan (a) && std::isnan (b)); };
            const auto check = [&same] (FloatPair result, float left, float right)
            {
                EXPECT_TRUE (same (result.first(), left)) << result.first() << " " << left;
                EXPECT_TRUE (same (result.second(), right)) << result.second() << " " << right;
            };

            check (abs (lanes), std::abs (x), std::abs (y));
            check (limit (0.0f, 0.08f, lanes), juce::jlimit (0.0f, 0.08f, x), juce::jlimit (0.0f, 0.08f, y));
            check (asymmetricTanhArgument (lanes), x > 0.0f ? x : 0.8f * x, y > 0.0f ? y : 0.8f * y);
            check (ifGreater (lanes, lanes.swapped(), 1.0f, 2.0f), x > y ? 1.0f : 2.0f, y > x ? 1.0f : 2.0f);
            check (ifEqual (lanes, 0.0f, 1.0f, -lanes / 2.0f), x == 0.0f ? 1.0f : -x / 2.0f,
                   y == 0.0f ? 1.0f : -y / 2.0f);

            // A pair goes to and from two floats in memory, and one lane can be set alone.
            float memory[3] = {0.0f, 0.0f, 5.0f};
            lanes.store (memory);
            auto back = FloatPair::load (memory);
            back.setLane (1, memory[2]);
            check (back, x, 5.0f);
            EXPECT_TRUE (sameBits (back[0], x) && sameBits (memory[1], y));
        }
}

TEST (TapeLanes, SectionRunsEachLaneAsTheScalarSection)
{
    juce::Random random (7);
    // A second-order low shelf in one lane and a first-order set (b2 = a2 = 0) in the other.
    IirFilter::Section left{1.02f, -1.91f, 0.9f, -1.88f, 0.885f, 0.0f, 0.0f};
    IirFilter::Section right{0.96f, -0.95f, 0.0f, -0.91f, 0.0f, 0.0f, 0.0f};
    auto lanes = IirSectionPair::of (left, right);

    for (int i = 0; i < 20000; ++i)
    {
        const auto x = random.nextFloat() * 2.0f - 1.0f, y = (i % 300 == 0 ? 40.0f : 1.0f) * random.nextFloat();
        const auto out = lanes.process (FloatPair (x, y));
        ASSERT_TRUE (sameBits (out.first(), left.process (x))) << i;
        ASSERT_TRUE (sameBits (out.second(), right.process (y))) << i;
    }

    const auto stored = lanes.lane (1);
    EXPECT_TRUE (sameBits (stored.s0, right.s0) && sameBits (stored.s1, right.s1));
}

namespace
{
/** A TAPE detector for a constant amount: as the stage makes it, or, given a length, a plain one
    that takes none of its shortcuts (the amount as a ramp that stands still for that many
    samples, so every level is worked out in full). */
struct DetectorFor
{
    std::vector<float> amounts;
    SmoothedBlock tapeMix;
    TapeDetector detector;

    DetectorFor (HalQuorvelAudioProcessor& processor, float amount, int plainLength = 0) :
        amounts ((size_t) plainLength, amount), tapeMix{plainLength > 0 ? amounts.data() : nullptr, amount,
                                                        plainLength > 0},
        detector (processor, tapeMix)
    {
    }
};
} // namespace

TEST (TapeLanes, DetectorShortcutsHoldAcrossTheirLevels)
{
    HalQuorvelAudioProcessor processor;

    for (const auto amount : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f})
    {
        const DetectorFor withShortcuts (processor, amount);
        const auto& detector = withShortcuts.detector;

        // The shortcut levels lie within a hundredth of a dB of the true ones.
        EXPECT_GT (detector.reductionAt (detector.oneDbBelow * 1.002f, 0), 1.0f) << amount;
        EXPECT_LT (detector.reductionAt (detector.sixDbAbove / 1.002f, 0), 6.0f) << amount;

        // Every envelope below the 1 dB level gives at most 1 dB, every one above the 6 dB level
        // at least 6 dB.
        for (auto e = detector.oneDbBelow, n = 0.0f; n < 20000.0f; n += 1.0f)
        {
            e = std::nextafter (e, 0.0f);
            ASSERT_LE (detector.reductionAt (e, 0), 1.0f) << amount << " " << e;
        }

        for (auto e = detector.sixDbAbove, n = 0.0f; n < 20000.0f; n += 1.0f)
        {
            e = std::nextafter (e, 2.0f);
            ASSERT_GE (detector.reductionAt (e, 0), 6.0f) << amount << " " << e;
        }

        EXPECT_EQ (detector.reductionAt (std::numeric_limits<float>::infinity(), 0), TapeDetector::maxReductionDb);
    }
}

// The idle levels and the release mark the same edges: from just below the 1 dB level the full
// form releases with the fast pole, from just above the 6 dB level with the slowest one.
TEST (TapeLanes, DetectorReleaseBandEndsAtItsIdleLevels)
{
    RenderHarness harness (2, 48000.0, 512);
    harness.prepare();
    auto& processor = harness.getProcessor();

    for (const auto amount : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f})
    {
        const DetectorFor withShortcuts (processor, amount);
        const auto& levels = withShortcuts.detector;

        // One release step to silence from envelope e, with no shortcut: the pole times e.
        const auto releasedFrom = [&] (float e)
        {
            DetectorFor plain (processor, amount, 1);
            plain.detector.envelope = e;
            plain.detector.follow (0.0f, 1);
            return plain.detector.envelope;
        };

        const auto below = std::nextafter (levels.oneDbBelow, 0.0f);
        const auto above = std::nextafter (levels.sixDbAbove, 2.0f);
        EXPECT_TRUE (sameBits (releasedFrom (below), levels.fastReleasePole * below)) << amount;
        EXPECT_TRUE (sameBits (releasedFrom (above), levels.slowestReleasePole * above)) << amount;
        EXPECT_LT (levels.fastReleasePole, levels.slowestReleasePole) << amount;
    }
}

// Below quietBelow the detector answers 0 dB without taking the level's logarithm: exactly what
// the full reduction gives there.
TEST (TapeLanes, DetectorIsQuietBelowItsZeroDecibelLevelAsTheFullForm)
{
    HalQuorvelAudioProcessor processor;

    for (const auto amount : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f})
    {
        const DetectorFor withShortcuts (processor, amount), plain (processor, amount, 1);
        const auto& detector = withShortcuts.detector;

        ASSERT_GT (detector.quietBelow, 0.0f);
        // The level lies within a hundredth of a dB below the first envelope that is reduced.
        EXPECT_GT (detector.reductionAt (detector.quietBelow * 1.002f, 0), 0.0f) << amount;

        auto check = [&] (float e) {
            ASSERT_TRUE (sameBits (detector.reductionAt (e, 0), plain.detector.reductionAt (e, 0)))
                << amount << " " << e;
        };

        for (auto e = detector.quietBelow * 1.0005f, n = 0.0f; n < 40000.0f; n += 1.0f)
        {
            e = std::nextafter (e, 0.0f);
            check (e);
        }

        for (const auto e : {0.0f, -0.0f, 1.0e-40f, std::numeric_limits<float>::min(), 1.0e-9f, detector.quietBelow})
            check (e);
    }
}

// Over a signal that rises through the quiet, the 1 dB and the 6 dB levels and falls back, the
// detector with its shortcuts follows the same envelope and gives the same reductions, bit for
// bit, as the full form.
TEST (TapeLanes, DetectorWithShortcutsFollowsAsTheFullForm)
{
    RenderHarness harness (2, 48000.0, 512);
    harness.prepare();
    auto& processor = harness.getProcessor();
    constexpr int length = 48000;

    for (const auto amount : {0.0f, 0.4f, 1.0f})
    {
        processor.tapeDetectorEnvelope = 0.0f;
        processor.tapeGainReductionDb = 0.0f;
        processor.tapeDetectorHighPass.reset();

        DetectorFor withShortcuts (processor, amount), plain (processor, amount, length);
        auto& detector = withShortcuts.detector;
        ASSERT_EQ (plain.detector.quietBelow, 0.0f);
        auto largest = 0.0f;

        for (int i = 0; i < length; ++i)
        {
            // A 1 kHz tone whose level swells from silence to full scale and back.
            const auto swell = std::pow (10.0f, -4.0f * std::abs ((float) i / (float) length * 2.0f - 1.0f));
            const auto x = swell * std::sin (0.1309f * (float) i);
            ASSERT_TRUE (sameBits (detector.step (x, i), plain.detector.step (x, i))) << amount << " " << i;
            ASSERT_TRUE (sameBits (detector.envelope, plain.detector.envelope)) << amount << " " << i;
            largest = juce::jmax (largest, detector.reductionDb);
        }

        EXPECT_GT (largest, 6.0f) << amount;
    }
}
