/*
 * Tests the design of every filter set in a CoeffBundle, and the processor's background
 * coefficient builder. The design tests build a bundle from one CoefficientInputs and check each
 * member's magnitude at a characteristic frequency, plus its stability. The builder tests cover
 * several cases: updateCoefficientInputs requests a design only when an input moves beyond its
 * tolerance, the filters receive only the newest of two published bundles, banks outside the
 * bundle are left alone, and the thread starts with the processor and stops promptly when the
 * processor is deleted.
 */
#include "engine/EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using Processor = HalQuorvelAudioProcessor;

enum class Shape
{
    peak,      // the gain at the centre
    highShelf, // half the gain at the corner, all of it at Nyquist
    highPass   // 3 dB down at the corner
};

// One check in a table: the pointer-to-member picks a set out of a bundle, so one list can cover
// every filter of CoeffBundle.
struct Expectation
{
    const char* name;
    CoefficientSet CoeffBundle::*member;
    Shape shape;
    double frequency, decibels;
};

void expectShape (const CoeffBundle& bundle, const Expectation& e, double sampleRate)
{
    const auto& set = bundle.*(e.member);
    SCOPED_TRACE (e.name);

    switch (e.shape)
    {
        case Shape::peak:
            EXPECT_NEAR (magnitudeDb (set, e.frequency, sampleRate), e.decibels, 0.005);
            // A centre elsewhere would give a larger boost or cut beside it.
            EXPECT_LE (std::abs (magnitudeDb (set, e.frequency * 1.05, sampleRate)), std::abs (e.decibels) + 1.0e-5);
            // The 1e-5 slack matters for 0 dB sets. There, every frequency reads about 0 dB, so
            // the sides equal the centre instead of falling below it.
            EXPECT_LE (std::abs (magnitudeDb (set, e.frequency / 1.05, sampleRate)), std::abs (e.decibels) + 1.0e-5);
            break;

        case Shape::highShelf:
            // The corner should read half the gain. For example, preEmphasis at 1.5 dB expects
            // 0.75 dB at 9500 Hz and 1.5 dB at Nyquist, which is 22050 Hz at 44.1 kHz.
            EXPECT_NEAR (magnitudeDb (set, e.frequency, sampleRate), 0.5 * e.decibels, 0.005);
            EXPECT_NEAR (magnitudeDb (set, 0.5 * sampleRate, sampleRate), e.decibels, 0.005);
            break;

        case Shape::highPass:
            // 20 log10(0.707) is about -3.01 dB; the high-pass case ignores e.decibels.
            EXPECT_NEAR (magnitudeDb (set, e.frequency, sampleRate), 20.0 * std::log10 (0.707), 0.005);
            break;
    }

    // Stability is checked for every shape, after the magnitude checks.
    EXPECT_TRUE (isStable (set));
}

// Arguments follow the brace order of CoefficientInputs: sample rate, tape drive, tape mix, tube
// mix, punch mix, then warmth amount.
CoefficientInputs inputs (float sampleRate, float tapeDrive, float tapeMix, float tubeMix, float punchMix,
                          float warmthAmount)
{
    return {sampleRate, tapeDrive, tapeMix, tubeMix, punchMix, warmthAmount};
}

bool sameInputs (const CoefficientInputs& a, const CoefficientInputs& b)
{
    // NaN never compares equal to itself, so two NaNs are treated as the same here; the NaN-warmth
    // steps rely on this.
    auto same = [] (float x, float y) { return x == y || (std::isnan (x) && std::isnan (y)); };
    return same (a.sampleRate, b.sampleRate) && same (a.tapeDrive, b.tapeDrive) && same (a.tapeMix, b.tapeMix) &&
           same (a.tubeMix, b.tubeMix) && same (a.punchMix, b.punchMix) && same (a.warmthAmount, b.warmthAmount);
}

CoefficientInputs copyOfBuilderInputs (Processor& processor)
{
    // Copies the builder's inputs while holding coefficientInputLock, so the copy is taken as a
    // whole.
    const juce::SpinLock::ScopedLockType lock (processor.coefficientInputLock);
    return processor.coefficientInputs;
}
} // namespace

TEST (CoeffBundle, DesignsEveryMemberFromTheInputs)
{
    using B = CoeffBundle;
    using S = Shape;

    struct Case
    {
        CoefficientInputs in;
        std::vector<Expectation> expected;
    };

    // With every amount at zero, peaks and tone shelves read 0 dB. The emphasis pair keeps +1.5
    // and -1.0 dB at 9500 Hz, and the high pass keeps 700 Hz. WARMTH 0.3 expects +2.0 dB low and
    // -0.9 dB high. WARMTH 0.1 in the third case expects +0.666667 dB low, which is the same 20/3
    // dB per unit.
    const Case cases[] = {
        {inputs (44100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f),
         {{"punch", &B::punchPeakCoeffs, S::peak, 3500.0, 0.0},
          {"tube", &B::tubePeakCoeffs, S::peak, 1500.0, 0.0},
          {"tapeLow", &B::tapeLowPeakCoeffs, S::peak, 50.0, 0.0},
          {"preEmphasis", &B::tapePreEmphasisCoeffs, S::highShelf, 9500.0, 1.5},
          {"deEmphasis", &B::tapeDeEmphasisCoeffs, S::highShelf, 9500.0, -1.0},
          {"tapeHighPass", &B::tapeHighPassCoeffs, S::highPass, 700.0, 0.0},
          {"shelf4k", &B::tapeShelf4kCoeffs, S::highShelf, 4000.0, 0.0},
          {"shelf10k", &B::tapeShelf10kCoeffs, S::highShelf, 10000.0, 0.0},
          {"mid", &B::tapeMidPeakCoeffs, S::peak, 752.0, 0.0},
          {"warmthHigh", &B::warmthHighPeakCoeffs, S::peak, 12000.0, 0.0},
          {"warmthLow", &B::warmthLowPeakCoeffs, S::peak, 35.0, 0.0}}},
        {inputs (48000.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.3f),
         {{"punch", &B::punchPeakCoeffs, S::peak, 3500.0, 4.0},
          {"tube", &B::tubePeakCoeffs, S::peak, 1500.0, 2.0},
          {"tapeLow", &B::tapeLowPeakCoeffs, S::peak, 50.0, 4.0},
          {"preEmphasis", &B::tapePreEmphasisCoeffs, S::highShelf, 9500.0, 3.5},
          {"deEmphasis", &B::tapeDeEmphasisCoeffs, S::highShelf, 9500.0, -3.0},
          {"shelf4k", &B::tapeShelf4kCoeffs, S::highShelf, 4000.0, 4.0},
          {"shelf10k", &B::tapeShelf10kCoeffs, S::highShelf, 10000.0, -2.0},
          {"mid", &B::tapeMidPeakCoeffs, S::peak, 752.0, 2.0},
          {"warmthHigh", &B::warmthHighPeakCoeffs, S::peak, 12000.0, -0.9},
          {"warmthLow", &B::warmthLowPeakCoeffs, S::peak, 35.0, 2.0}}},
        // Beyond half the TAPE amount only the upper shelf keeps moving.
        {inputs (48000.0f, 0.5f, 1.0f, 0.0f, 0.0f, 0.1f),
         {{"tapeLow", &B::tapeLowPeakCoeffs, S::peak, 50.0, 4.0},
          {"shelf4k", &B::tapeShelf4kCoeffs, S::highShelf, 4000.0, 4.0},
          {"shelf10k", &B::tapeShelf10kCoeffs, S::highShelf, 10000.0, -4.0},
          {"mid", &B::tapeMidPeakCoeffs, S::peak, 752.0, 2.0},
          {"preEmphasis", &B::tapePreEmphasisCoeffs, S::highShelf, 9500.0, 2.5},
          {"warmthLow", &B::warmthLowPeakCoeffs, S::peak, 35.0, 0.666667}}},
        // Corners follow low sample rates down.
        {inputs (22050.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f),
         {{"tube", &B::tubePeakCoeffs, S::peak, 1500.0, 4.0},
          {"shelf10k", &B::tapeShelf10kCoeffs, S::highShelf, 9922.5, -4.0}}},
        {inputs (3000.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f),
         {{"tube", &B::tubePeakCoeffs, S::peak, 1350.0, 4.0},
          {"shelf10k", &B::tapeShelf10kCoeffs, S::highShelf, 1350.0, -4.0}}},
    };

    // In the low-rate cases, corners are capped at 0.45 of the rate. At 22050 Hz the 10 kHz shelf
    // moves to 0.45 x 22050 = 9922.5 Hz. At 3000 Hz the 1500 Hz tube peak and the upper shelf both
    // land on 1350 Hz.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in.sampleRate);
        const auto bundle = makeCoeffBundle (c.in);
        for (const auto& e : c.expected)
            expectShape (*bundle, e, (double) c.in.sampleRate);
    }
}

TEST (CoeffBundle, EverySetIsStableAtLowSampleRates)
{
    // Full amounts at these rates put nominal corners such as the 12 kHz warmth peak at or above
    // Nyquist, which is where a design is most likely to become unstable.
    for (const auto rate : {8000.0f, 11025.0f, 16000.0f, 22050.0f})
    {
        const auto bundle = makeCoeffBundle (inputs (rate, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f));

        for (const auto* set :
             {&bundle->punchPeakCoeffs, &bundle->tubePeakCoeffs, &bundle->tapeLowPeakCoeffs,
              &bundle->tapePreEmphasisCoeffs, &bundle->tapeDeEmphasisCoeffs, &bundle->tapeHighPassCoeffs,
              &bundle->tapeShelf4kCoeffs, &bundle->tapeShelf10kCoeffs, &bundle->tapeMidPeakCoeffs,
              &bundle->warmthHighPeakCoeffs, &bundle->warmthLowPeakCoeffs})
            EXPECT_TRUE (isStable (*set)) << rate;
    }
}

TEST (CoefficientBuilder, RequestsOnlyWhenAnInputMovedBeyondItsTolerance)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 256);

    const auto base = inputs (48000.0f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f);
    processor.updateCoefficientInputs (base);
    ASSERT_TRUE (sameInputs (processor.lastRequestedInputs, base));

    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

    struct Step
    {
        const char* what;
        CoefficientInputs in;
        bool requests;
    };

    // Each step is compared with the last request, not with the step before it.
    const Step steps[] = {
        {"nothing moved", base, false},
        {"sample rate +0.5 Hz", inputs (48000.5f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f), true},
        {"tapeMix +0.0009", inputs (48000.5f, 0.2f, 0.3009f, 0.4f, 0.5f, 0.6f), false},
        {"tapeMix +0.0009 again", inputs (48000.5f, 0.2f, 0.3018f, 0.4f, 0.5f, 0.6f), true},
        {"tubeMix -0.0011", inputs (48000.5f, 0.2f, 0.3018f, 0.3989f, 0.5f, 0.6f), true},
        {"every amount by 0.0005", inputs (48000.5f, 0.2005f, 0.3023f, 0.3994f, 0.5005f, 0.6005f), false},
        {"tapeDrive +0.002", inputs (48000.5f, 0.202f, 0.3018f, 0.3989f, 0.5f, 0.6f), true},
        {"punchMix +0.0015", inputs (48000.5f, 0.202f, 0.3018f, 0.3989f, 0.5015f, 0.6f), true},
        {"warmth becomes NaN", inputs (48000.5f, 0.202f, 0.3018f, 0.3989f, 0.5015f, notANumber), true},
        {"warmth stays NaN", inputs (48000.5f, 0.202f, 0.3018f, 0.3989f, 0.5015f, notANumber), false},
    };

    // tapeMix 0.3009 is 0.0009 from the last request and is held back, while 0.3018 is 0.0018 away
    // and requests. tubeMix at -0.0011 also requests. So the amount tolerance lies between 0.0009
    // and 0.0011. A sample-rate move of 0.5 Hz already requests.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const auto before = processor.lastRequestedInputs;
        processor.updateCoefficientInputs (step.in);

        // A held-back step leaves lastRequestedInputs at its earlier value, so the next step is
        // measured from that request.
        EXPECT_TRUE (sameInputs (processor.lastRequestedInputs, step.requests ? step.in : before));
        // The copy the builder reads matches the last request after each step, held back or not.
        EXPECT_TRUE (sameInputs (copyOfBuilderInputs (processor), processor.lastRequestedInputs));
    }
}

TEST (CoefficientBuilder, OnlyTheNewestOfTwoPublishedBundlesReachesTheFilters)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 256);
    // Clears the bundle preparation asked for, so that only the two bundles published below can
    // reach the filters.
    ASSERT_TRUE (takeBundleFromBuilder (processor)); // the one preparation asked for

    auto older = makeCoeffBundle (inputs (48000.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f));
    auto newer = makeCoeffBundle (inputs (48000.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f));
    const std::weak_ptr<CoeffBundle> olderWatch = older, newerWatch = newer;
    const auto* newerPunchSet = newer->punchPeakCoeffs.get();

    processor.publishCoefficientBundle (std::move (older));
    processor.publishCoefficientBundle (std::move (newer));
    EXPECT_TRUE (olderWatch.expired()); // replaced before anyone took it

    processor.applyPendingCoefficients();

    // Each channel's punch filter points at the newer bundle's one set, compared by pointer.
    for (const auto& filter : processor.punchPeak)
        EXPECT_EQ (filter.coefficients.get(), newerPunchSet);
    // PUNCH at 1.0 and 48 kHz gives the +4 dB peak at 3500 Hz from the design table.
    EXPECT_NEAR (magnitudeDb (processor.punchPeak[0].coefficients, 3500.0, 48000.0), 4.0, 0.005);

    // The spent bundle goes back to the builder, which frees it at its next wake; its sets live
    // on in the filters.
    processor.coefficientBundle.collectReturned();
    EXPECT_TRUE (newerWatch.expired());
    // With the bundle freed, the remaining references to the set are those held by the punch
    // filters.
    EXPECT_EQ (processor.punchPeak[0].coefficients->getReferenceCount(), 2);

    // Nothing waiting: the filters keep what they have.
    processor.applyPendingCoefficients();
    EXPECT_EQ (processor.punchPeak[1].coefficients.get(), newerPunchSet);
}

TEST (CoefficientBuilder, LeavesTheBanksTheBuilderDoesNotSupplyAlone)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 256);

    // Pointers to banks the bundle does not supply are recorded before a full-amount bundle is
    // applied; each must be unchanged afterwards.
    const auto* headBump = processor.tapeHeadBump[0].coefficients.get();
    const auto* tilt = processor.tiltBrightLowShelf[0].coefficients.get();
    const auto* depth = processor.depthShelf[0].coefficients.get();
    const auto* dcBlocker = processor.fetDcBlocker[0].coefficients.get();

    processor.publishCoefficientBundle (makeCoeffBundle (inputs (48000.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f)));
    processor.applyPendingCoefficients();

    EXPECT_EQ (processor.tapeHeadBump[0].coefficients.get(), headBump);
    EXPECT_EQ (processor.tiltBrightLowShelf[0].coefficients.get(), tilt);
    EXPECT_EQ (processor.depthShelf[0].coefficients.get(), depth);
    EXPECT_EQ (processor.fetDcBlocker[0].coefficients.get(), dcBlocker);
}

TEST (CoefficientBuilder, ThreadIsNamedAndRunsFromConstruction)
{
    Processor processor;
    ASSERT_NE (processor.builderThread, nullptr);
    EXPECT_EQ (processor.builderThread->getThreadName(), "QuorvelCoeffBuilder");
    EXPECT_TRUE (processor.builderThread->isThreadRunning());

    // No request before preparation: the builder wakes only to look at the flag.
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    // Before any preparation the mailbox is still empty after 20 ms.
    EXPECT_FALSE (processor.coefficientBundle.hasWaitingBundle());
}

TEST (CoefficientBuilder, DeletingTheProcessorWhileTheBuilderWaitsReturnsPromptlyAndFreesTheBundle)
{
    auto processor = std::make_unique<Processor>();
    processor->prepareToPlay (48000.0, 256);

    std::weak_ptr<CoeffBundle> published;
    // Waits until preparation's bundle is waiting in the mailbox; the weak pointer watches it
    // without keeping it alive.
    ASSERT_TRUE (eventually (
        [&]
        {
            published = processor->coefficientBundle.peekWaitingBundle();
            return !published.expired();
        }));

    // Let the builder go back to its one-second wait.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));

    const auto start = std::chrono::steady_clock::now();
    processor.reset();
    const auto elapsed = std::chrono::steady_clock::now() - start;

    // 500 ms is half the builder's one-second wait, so deleting the processor must wake the thread
    // rather than sit out the timeout.
    EXPECT_LT (elapsed, std::chrono::milliseconds (500));
    // Nothing ever took the waiting bundle, so deleting the processor is what frees it.
    EXPECT_TRUE (published.expired());
}

TEST (CoefficientBuilder, RequestsFromABusyAudioThreadEndInTheLastRequestedDesign)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 256);

    // An audio thread that keeps moving an amount, picking up whatever the builder publishes.
    std::thread audio (
        [&processor]
        {
            for (int block = 0; block < 4000; ++block)
            {
                processor.applyPendingCoefficients();
                // PUNCH sweeps from 0 to 0.999 four times, moving 0.001 per block, which is close
                // to the tolerance. Between updates, applyPendingCoefficients picks up whatever
                // the builder has published so far.
                const auto punch = (float) (block % 1000) / 1000.0f;
                processor.updateCoefficientInputs (inputs (48000.0f, 0.5f, 0.25f, 0.5f, punch, 0.1f));
                std::this_thread::yield();
            }

            // The final request is PUNCH 0.75, whose peak the check below expects at +3 dB, which
            // is 0.75 of the +4 dB at full PUNCH.
            processor.updateCoefficientInputs (inputs (48000.0f, 0.5f, 0.25f, 0.5f, 0.75f, 0.1f));
        });
    audio.join();

    EXPECT_TRUE (eventually (
        [&]
        {
            processor.applyPendingCoefficients();
            // Keeps applying until the punch filter holds the design of that last request, 3 dB at
            // 3500 Hz within 0.005 dB.
            return std::abs (magnitudeDb (processor.punchPeak[0].coefficients, 3500.0, 48000.0) - 3.0) < 0.005;
        }));
}
