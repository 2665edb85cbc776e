// The limiter's shortcut for a block it leaves as it is, against its sample loop: wherever the
// shortcut is taken it must give the loop's samples and gains to the last bit, signs of zero
// included, and just outside its conditions the loop must run.

#include "engine/render/GlobalCrossfade.h"
#include "engine/render/LimiterLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

SmoothedBlock constant (float value) { return {nullptr, value, false}; }

/** Samples at and within the threshold, both zeros and denormals. */
std::vector<float> quietBlock()
{
    const auto t = LimiterLoop::limiterThreshold;
    const auto tiny = std::numeric_limits<float>::denorm_min();
    return {t,        -t,        -0.0f,
            0.0f,     tiny,      -tiny,
            1.0e-40f, -1.0e-40f, std::numeric_limits<float>::min(),
            0.5f,     -0.73f,    std::nextafter (t, 0.0f),
            1.0e-30f, -0.0f,     0.25f};
}

/** The block through limitBlock (shortcut or loop) and through the loop alone; each must give the
    same bits. Returns whether the shortcut was taken. */
bool checkAgainstLoop (const std::vector<float> (&input)[2], int numChannels, const float (&gains)[2],
                       const SmoothedBlock& weight, const SmoothedBlock& release)
{
    std::vector<float> viaBlock[2]{input[0], input[1]}, viaLoop[2]{input[0], input[1]};
    float blockGains[2]{gains[0], gains[1]}, loopGains[2]{gains[0], gains[1]};
    float* blockChannels[2]{viaBlock[0].data(), viaBlock[1].data()};
    float* loopChannels[2]{viaLoop[0].data(), viaLoop[1].data()};
    const auto n = (int) input[0].size();

    const auto shortcut = LimiterLoop::leavesBlockAsItIs (blockChannels, numChannels, blockGains, n, weight, release);
    LimiterLoop::limitBlock (blockChannels, numChannels, blockGains, n, weight, release);

    if (numChannels == 2)
        LimiterLoop::limitChannels<2> (loopChannels, loopGains, n, weight, release);
    else
        LimiterLoop::limitChannels<1> (loopChannels, loopGains, n, weight, release);

    for (int c = 0; c < numChannels; ++c)
    {
        EXPECT_TRUE (sameBits (blockGains[c], loopGains[c])) << "gain " << c << ": " << blockGains[c];

        for (int i = 0; i < n; ++i)
            EXPECT_TRUE (sameBits (viaBlock[c][(size_t) i], viaLoop[c][(size_t) i]))
                << "channel " << c << " sample " << i << ": " << viaBlock[c][(size_t) i] << " instead of "
                << viaLoop[c][(size_t) i] << " from " << input[c][(size_t) i];
    }

    return shortcut;
}
} // namespace

TEST (LimiterShortcut, UntouchedBlocksComeOutAsTheLoopLeavesThem)
{
    const auto block = quietBlock();
    auto reversed = block;
    std::reverse (reversed.begin(), reversed.end());
    const std::vector<float> input[2]{block, reversed};
    const float unity[2]{1.0f, 1.0f};

    for (const auto numChannels : {1, 2})
        for (const auto release : {0.5f, 0.75f, 0.99979f, 1.0f})
            for (const auto weight : {0.0f, std::numeric_limits<float>::denorm_min(), 0.37f, 1.0f})
            {
                SCOPED_TRACE (testing::Message()
                              << numChannels << " channels, release " << release << ", weight " << weight);
                EXPECT_TRUE (checkAgainstLoop (input, numChannels, unity, constant (weight), constant (release)));
            }

    // The shortcut turns -0 into +0, as the loop does.
    std::vector<float> zeros[2]{{-0.0f}, {-0.0f}};
    float* channels[2]{zeros[0].data(), zeros[1].data()};
    float gains[2]{1.0f, 1.0f};
    LimiterLoop::limitBlock (channels, 2, gains, 1, constant (1.0f), constant (1.0f));
    EXPECT_TRUE (sameBits (zeros[0][0], 0.0f) && sameBits (zeros[1][0], 0.0f));
}

TEST (LimiterShortcut, LoopRunsJustOutsideTheShortcutsConditions)
{
    const auto block = quietBlock();
    const float unity[2]{1.0f, 1.0f};
    const auto below1 = std::nextafter (1.0f, 0.0f);
    const auto outside = [] (const std::vector<float> (&input)[2], const float (&gains)[2], float weight, float release)
    { return !checkAgainstLoop (input, 2, gains, constant (weight), constant (release)); };

    const std::vector<float> quiet[2]{block, block};
    EXPECT_TRUE (outside (quiet, {1.0f, below1}, 1.0f, 0.9f)) << "a gain one ulp below 1";
    EXPECT_TRUE (outside (quiet, {below1, 1.0f}, 0.5f, 0.9f)) << "a gain one ulp below 1";
    EXPECT_TRUE (outside (quiet, unity, 1.0f, std::nextafter (0.5f, 0.0f))) << "release below 0.5";
    EXPECT_TRUE (outside (quiet, unity, 1.0f, std::nextafter (1.0f, 2.0f))) << "release above 1";
    EXPECT_TRUE (outside (quiet, unity, std::nextafter (1.0f, 2.0f), 0.9f)) << "weight above 1";
    EXPECT_TRUE (outside (quiet, unity, std::nextafter (0.0f, -1.0f), 0.9f)) << "weight below 0";
    // x + (+0) * (-0) keeps a sample of -0 as -0, where the shortcut's x + 0 would make it +0.
    EXPECT_TRUE (outside (quiet, unity, -0.0f, 0.9f)) << "weight -0";

    for (const auto loud : {std::nextafter (LimiterLoop::limiterThreshold, 1.0f), -1.5f,
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        auto withLoud = block;
        withLoud[3] = loud;
        const std::vector<float> input[2]{block, withLoud};
        EXPECT_TRUE (outside (input, unity, 1.0f, 0.9f)) << loud;
    }

    // A ramping weight or release always runs the loop.
    const std::vector<float> ramp (block.size(), 1.0f);
    auto left = block, right = block;
    float* channels[2]{left.data(), right.data()};
    const SmoothedBlock moving{ramp.data(), 0.0f, true};
    EXPECT_FALSE (LimiterLoop::leavesBlockAsItIs (channels, 2, unity, (int) block.size(), moving, constant (0.9f)));
    EXPECT_FALSE (LimiterLoop::leavesBlockAsItIs (channels, 2, unity, (int) block.size(), constant (1.0f), moving));
}

TEST (LimiterShortcut, CrossfadeAfterItGivesBothZerosTheSameBits)
{
    // A stage before the crossfade may leave a -0 where another form of it would write +0; the
    // crossfade must not tell them apart.
    const auto tiny = std::numeric_limits<float>::denorm_min();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (const auto dry : {0.0f, -0.0f, tiny, -tiny, 1.0e-30f, -0.5f, 1.0f})
        for (const auto wet : {0.0f, -0.0f, tiny, 0.37f, 1.0f, std::numeric_limits<float>::infinity(), nan})
            EXPECT_TRUE (sameBits (GlobalCrossfade::sample (dry, -0.0f, wet), GlobalCrossfade::sample (dry, 0.0f, wet)))
                << "dry " << dry << ", wet " << wet;
}
