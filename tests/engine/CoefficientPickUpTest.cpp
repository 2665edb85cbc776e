// Which coefficient sets a block picks up: offline bounces that null against each other, against
// a builder that answers at once and across host block sizes, no set designed for a sample rate
// the host has left, and a depth shelf that the first block does not replace.

#include "RenderHarness.h"
#include "engine/EngineTestHelpers.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <functional>

namespace ID = ParameterIds;

namespace
{
using Builder = RenderHarness::Builder;

/** One session as a host plays it: settings before preparation, then automation between blocks. */
struct Session
{
    const char* name;
    std::function<void (RenderHarness&)> setUp;
    std::function<void (RenderHarness&, int block)> automate;
    int numBlocks;
};

juce::AudioBuffer<float> bounce (const Session& session, Builder builder)
{
    constexpr int blockSize = 256;
    RenderHarness harness (2, 48000.0, blockSize, builder);
    session.setUp (harness);
    harness.prepare();

    juce::Random random (5);
    auto buffer = harness.signal (session.numBlocks * blockSize, [&] (int i)
                                  { return 0.5f * std::sin ((float) i * 0.07f) + 0.1f * (random.nextFloat() - 0.5f); });

    for (int b = 0; b < session.numBlocks; ++b)
    {
        session.automate (harness, b);
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), 2, b * blockSize, blockSize);
        harness.render (piece);
    }

    return buffer;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    auto largest = 0.0f;

    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = juce::jmax (largest, std::abs (a.getSample (c, i) - b.getSample (c, i)));

    return largest;
}
} // namespace

// Two offline bounces of one session null, and equal a render whose builder answers every request
// before the next block: PUNCH automated from 0 to 100 %, and CLEAN mode with WARMTH at 100 %
// from the first block, where the first bundle decides how the render starts.
TEST (CoefficientPickUp, OfflineBouncesAreIdenticalAndEqualAnInstantBuilder)
{
    const Session sessions[] = {
        {"PUNCH automated", [] (RenderHarness&) {},
         [] (RenderHarness& h, int b) { h.set (ID::sslMix, juce::jmin (100.0f, (float) b)); }, 150},
        {"CLEAN with WARMTH, TUBE and TAPE",
         [] (RenderHarness& h)
         {
             h.set (ID::cleanMode, 2.0f);
             h.set (ID::neveMix, 100.0f);
         },
         [] (RenderHarness& h, int b)
         {
             if (b == 10)
                 h.set (ID::tubeMix, 80.0f);
             if (b == 20)
                 h.set (ID::tapeMix, 70.0f);
         },
         60},
    };

    for (const auto& session : sessions)
    {
        SCOPED_TRACE (session.name);
        const auto reference = bounce (session, Builder::afterEachBlock);

        for (int run = 0; run < 3; ++run)
        {
            const auto offline = bounce (session, Builder::backgroundOffline);
            EXPECT_TRUE (buffersAreIdentical (offline, reference))
                << "run " << run << " differs by up to " << largestDifference (offline, reference);
        }
    }
}

// The first blocks after a preparation use the filters preparation asked for, whatever their
// length: an offline render of steady settings from a fresh preparation is the same for host
// blocks of 512 and of 64 samples. WARMTH's filters follow its working amount, which CLEAN
// lowers.
TEST (CoefficientPickUp, AFreshOfflineRenderIsTheSameForLongAndShortHostBlocks)
{
    for (const auto sampleRate : {48000.0, 96000.0})
    {
        for (const auto mode : {0.0f, 1.0f, 2.0f})
        {
            for (const auto warmth : {50.0f, 100.0f})
            {
                SCOPED_TRACE (juce::String (sampleRate) + " Hz, mode " + juce::String (mode) + ", WARMTH " +
                              juce::String (warmth));

                auto render = [&] (int blockSize)
                {
                    RenderHarness harness (2, sampleRate, blockSize, Builder::backgroundOffline);
                    harness.set (ID::cleanMode, mode);
                    harness.set (ID::neveMix, warmth);
                    harness.prepare();
                    return harness.rendered (harness.sine (50.0f, 0.5f, 4096));
                };

                const auto longBlocks = render (512);
                const auto shortBlocks = render (64);
                EXPECT_TRUE (buffersAreIdentical (longBlocks, shortBlocks))
                    << "they differ by up to " << largestDifference (longBlocks, shortBlocks);
            }
        }
    }
}

// A bundle that waits when the host re-prepares at another sample rate was designed for the old
// rate: the first block after drops it, and renders as a processor prepared at the new rate
// from the start.
TEST (CoefficientPickUp, ABundleForTheOldSampleRateNeverReachesTheFilters)
{
    auto makeProcessor = []
    {
        auto processor = std::make_unique<HalQuorvelAudioProcessor>();
        processor->runCoefficientBuilderInlineForTesting();

        for (const auto* id : {ID::tubeMix, ID::tapeMix, ID::sslMix, ID::neveMix})
            setParameter (*processor, id, 100.0f);

        return processor;
    };

    auto renderFirstBlock = [] (HalQuorvelAudioProcessor& processor)
    {
        processor.seedTapeDriftForTesting (RenderHarness::driftSeed);
        juce::AudioBuffer<float> buffer (2, 256);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (c, i, 0.4f * std::sin ((float) i * 0.2f));

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        return buffer;
    };

    auto reprepared = makeProcessor();
    reprepared->prepareToPlay (44100.0, 256);
    reprepared->buildRequestedCoefficientsForTesting();
    const auto stale = reprepared->coefficientBundle.peekWaitingBundle();
    ASSERT_NE (stale, nullptr);

    reprepared->setRateAndBufferSizeDetails (96000.0, 256);
    reprepared->prepareToPlay (96000.0, 256);
    const auto output = renderFirstBlock (*reprepared);

    EXPECT_NE (reprepared->tubePeak[0].coefficients.get(), stale->tubePeakCoeffs.get());
    EXPECT_NE (reprepared->tapeShelf4k[1].coefficients.get(), stale->tapeShelf4kCoeffs.get());

    auto fresh = makeProcessor();
    fresh->setRateAndBufferSizeDetails (96000.0, 256);
    fresh->prepareToPlay (96000.0, 256);
    EXPECT_TRUE (buffersAreIdentical (output, renderFirstBlock (*fresh)));

    // The request of the new preparation is answered as usual: the TUBE peak sits at 1500 Hz of
    // the new rate, not at 1500 Hz x 96000 / 44100.
    reprepared->buildRequestedCoefficientsForTesting();
    renderFirstBlock (*reprepared);
    EXPECT_NEAR (magnitudeDb (reprepared->tubePeak[0].coefficients, 1500.0, 96000.0), 4.0, 0.005);
}

// The depth shelf is redesigned in place by the renderer; the set preparation gives it is that
// same object, so the first block after a preparation has nothing to release.
TEST (CoefficientPickUp, TheFirstBlockKeepsTheDepthShelfSetThatPreparationMade)
{
    RenderHarness harness (2);
    harness.set (ID::depthGain, 6.0f);
    harness.prepare();

    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE (pass);
        auto& processor = harness.getProcessor();
        const auto* prepared = processor.depthShelf[0].coefficients.get();
        ASSERT_EQ (processor.depthShelf[1].coefficients.get(), prepared);

        harness.rendered (harness.sine (100.0f, 0.3f, 256));

        EXPECT_EQ (processor.depthShelf[0].coefficients.get(), prepared);
        EXPECT_NEAR (magnitudeDb (processor.depthShelf[0].coefficients, 1.0, 48000.0), 6.0, 0.02);

        harness.prepare();
    }
}
