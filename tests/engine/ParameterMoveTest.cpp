// Every parameter, moved alone between two blocks of a settled render, changes the sound in the
// blocks that follow. The renderer reuses the last block's parameter snapshot while no parameter
// moved, so a parameter it failed to look at would be ignored until another one moved.

#include "RenderHarness.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace ID = ParameterIds;

struct Move
{
    const char* id;
    float from, to;
    /** Other settings the move needs to be heard, beyond the common ones. */
    std::vector<std::pair<const char*, float>> alsoSet{};
};

/** Each parameter, from a value to another that changes the sound of the music below. */
std::vector<Move> oneMoveOfEachParameter()
{
    return {
        {ID::bypassOn, 0.0f, 1.0f},
        {ID::inputGain, 0.0f, 6.0f},
        {ID::outputGain, 0.0f, -6.0f},
        {ID::depthGain, 0.0f, 6.0f},
        {ID::toneTilt, 3.0f, -3.0f},
        {ID::lowCutFreq, 0.0f, 300.0f},
        {ID::highCutFreq, 20001.0f, 1000.0f},
        {ID::outputHpf, 0.0f, 300.0f},
        {ID::outputLpf, 20001.0f, 1000.0f},
        {ID::fetMix, 0.0f, 50.0f},
        {ID::tubeMix, 30.0f, 80.0f},
        {ID::tapeMix, 0.0f, 50.0f},
        {ID::ureiMix, 0.0f, 50.0f},
        {ID::sslMix, 0.0f, 50.0f},
        {ID::neveMix, 0.0f, 50.0f},
        {ID::autoGainOn, 0.0f, 1.0f},
        // The tone stage runs only with a tilt away from 0.
        {ID::clarityOn, 1.0f, 0.0f, {{ID::toneTilt, 3.0f}}},
        {ID::cleanMode, 0.0f, 2.0f},
        // The music goes above full scale, where the limiter works.
        {ID::clipMode, 1.0f, 0.0f},
        {ID::globalMix, 100.0f, 50.0f},
    };
}
} // namespace

TEST (ParameterMoves, EachParameterMovedAloneIsHeard)
{
    const auto moves = oneMoveOfEachParameter();

    // One move for each parameter, so that none is left out.
    std::vector<std::string> moved;

    for (const auto& move : moves)
        moved.emplace_back (move.id);

    ASSERT_EQ (moved, std::vector<std::string> (ID::all.begin(), ID::all.end()));

    constexpr int blockSize = 256;

    for (const auto numChannels : {2, 1})
    {
        for (const auto& move : moves)
        {
            SCOPED_TRACE (std::string (move.id) + ", " + std::to_string (numChannels) + " channels");

            // Two processors alike; the second one's parameter moves.
            RenderHarness still (numChannels, 48000.0, blockSize), moving (numChannels, 48000.0, blockSize);

            for (auto* harness : {&still, &moving})
            {
                // TUBE makes the wet signal differ from the dry one (bypass, global mix, auto gain).
                harness->set (ID::tubeMix, 30.0f);

                for (const auto& [id, value] : move.alsoSet)
                    harness->set (id, value);

                harness->set (move.id, move.from);
                harness->prepare();
            }

            // Low, middle and high tones peaking above full scale.
            const auto music = still.signal (24000 + 8 * blockSize,
                                             [] (int i)
                                             {
                                                 const auto t = (float) i / 48000.0f;
                                                 const auto twoPi = juce::MathConstants<float>::twoPi;
                                                 return 0.6f * std::sin (twoPi * 70.0f * t) +
                                                        0.4f * std::sin (twoPi * 440.0f * t) +
                                                        0.3f * std::sin (twoPi * 5000.0f * t);
                                             });

            // Half a second in which every smoother, hold and follower settles.
            juce::AudioBuffer<float> settling (numChannels, 24000), after (numChannels, 8 * blockSize);

            for (int c = 0; c < numChannels; ++c)
            {
                settling.copyFrom (c, 0, music, c, 0, 24000);
                after.copyFrom (c, 0, music, c, 24000, 8 * blockSize);
            }

            ASSERT_TRUE (buffersAreIdentical (still.rendered (settling), moving.rendered (settling)));

            moving.set (move.id, move.to);

            // Eight blocks after the move (the depth shelf takes its gain one block late).
            const auto stillOutput = still.rendered (after);
            const auto movingOutput = moving.rendered (after);

            // At least -40 dB of difference against music near full scale.
            auto largestDifference = 0.0f;

            for (int c = 0; c < numChannels; ++c)
                for (int i = 0; i < after.getNumSamples(); ++i)
                    largestDifference = juce::jmax (
                        largestDifference, std::abs (movingOutput.getSample (c, i) - stillOutput.getSample (c, i)));

            EXPECT_GT (largestDifference, 1.0e-2f);
        }
    }
}
