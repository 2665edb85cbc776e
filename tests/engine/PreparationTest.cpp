/*
 * Tests what prepareToPlay leaves in the processor: smoother ramp lengths and starting values
 * taken from the current parameters, the limiter release, mode weights and trims, clamped cut
 * corners, banks and buffers sized by channels and block size, first filter designs, tape tables
 * and poles, and which state is reset or kept. It also checks that a rate that is not positive
 * falls back to a working engine, that low rates still give stable filters, and that preparation
 * passes the current saturation amounts to the coefficient builder. Most tests set parameters with
 * setParameter before preparing, then read members directly.
 */
#include "engine/EngineTestHelpers.h"
#include "engine/ParameterMappings.h"
#include "engine/dsp/Decibels.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using Processor = HalQuorvelAudioProcessor;

// Returns false when the processor refuses a mono-in, mono-out layout; callers assert on it, so a
// refused layout stops the test before stereo state is read as mono.
bool setMono (Processor& processor)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    return processor.setBusesLayout (mono);
}

// Lists the twenty filter banks the renderer keeps per channel; tapeDetectorHighPass is a single
// filter, not a bank, so tests check it separately.
std::vector<const IIRFilterBank*> everyIIRBank (const Processor& p)
{
    return {&p.tiltBrightLowShelf, &p.tiltBrightHighShelf, &p.tiltDarkLowShelf, &p.tiltDarkHighShelf,
            &p.clarityBrightShelf, &p.clarityDarkShelf,    &p.depthShelf,       &p.tapePreEmphasis,
            &p.tapeDeEmphasis,     &p.tapeHighPass,        &p.tapeShelf4k,      &p.tapeShelf10k,
            &p.tapeMidPeak,        &p.tapeLowPeak,         &p.tapeHeadBump,     &p.punchPeak,
            &p.tubePeak,           &p.warmthHighPeak,      &p.warmthLowPeak,    &p.fetDcBlocker};
}

// The four cut banks, one filter per channel, whose corners follow the cut parameters rather than
// designed coefficient sets.
std::vector<const CutFilterBank*> everyCutBank (const Processor& p)
{
    return {&p.inputHighPass, &p.inputLowPass, &p.outputHighPass, &p.outputLowPass};
}
} // namespace

TEST (Preparation, SmootherRampsAt48kHz)
{
    Processor processor;
    processor.inputGainSmooth.setTargetValue (3.0f); // a running ramp must not survive preparation
    processor.prepareToPlay (48000.0, 512);

    // everySmoother pairs each smoother member pointer with its expected ramp length at 48 kHz, so
    // a smoother added to the processor without a row goes unchecked here.
    for (const auto& c : everySmoother())
    {
        const auto& smoother = processor.*(c.smoother);
        EXPECT_EQ (smoother.getRampLengthInSamples(), c.samplesAt48kHz) << c.name;
        EXPECT_FALSE (smoother.isSmoothing()) << c.name;
    }
}

TEST (Preparation, SmoothersStartAtTheCurrentParameterValues)
{
    Processor processor;
    setParameter (processor, "inputGain", -6.0f);
    setParameter (processor, "outputGain", 3.0f);
    setParameter (processor, "depthGain", 2.5f);
    setParameter (processor, "toneTilt", -4.0f);
    setParameter (processor, "globalMix", 40.0f);
    setParameter (processor, "bypassOn", 1.0f);
    setParameter (processor, "tapeMix", 80.0f);
    setParameter (processor, "sslMix", 25.0f);
    setParameter (processor, "clarityOn", 1.0f);
    setParameter (processor, "clipMode", 0.0f);
    processor.prepareToPlay (48000.0, 256);

    // Gains start in linear form: -6 dB gives 10^(-6/20) = 0.501187 and +3 dB gives 1.412538,
    // while depth and tone keep their dB values and the mix percentages become 0.4, 0.8 and 0.25.
    EXPECT_NEAR (processor.inputGainSmooth.getCurrentValue(), 0.501187f, 1.0e-6f);
    EXPECT_NEAR (processor.outputGainSmooth.getCurrentValue(), 1.412538f, 1.0e-6f);
    EXPECT_FLOAT_EQ (processor.depthSmooth.getCurrentValue(), 2.5f);
    EXPECT_FLOAT_EQ (processor.toneSmooth.getCurrentValue(), -4.0f);
    EXPECT_FLOAT_EQ (processor.globalMixSmooth.getCurrentValue(), 0.4f);
    // Bypass on gives a bypass gain of 0, clarityOn 1 a weight of 1 and clipMode 0 a limiter-on
    // value of 0, each with no ramp from a neutral value.
    EXPECT_EQ (processor.bypassGainSmooth.getCurrentValue(), 0.0f);
    EXPECT_FLOAT_EQ (processor.tapeMixSmooth.getCurrentValue(), 0.8f);
    EXPECT_FLOAT_EQ (processor.effectiveTapeSmooth.getCurrentValue(), 0.8f);
    EXPECT_FLOAT_EQ (processor.tapeDriveSlow.getCurrentValue(), 1.0f); // 1.6 x 0.7 clamped
    EXPECT_FLOAT_EQ (processor.punchMixSlow.getCurrentValue(), 0.25f);
    EXPECT_EQ (processor.clarityWeightSmooth.getCurrentValue(), 1.0f);
    EXPECT_EQ (processor.limiterOnSmooth.getCurrentValue(), 0.0f);
    EXPECT_EQ (processor.limiterReleaseSmooth.getCurrentValue(), processor.limiterReleaseCoefficient);
    EXPECT_EQ (processor.lastClipMode, 0);
    EXPECT_EQ (processor.lastReleaseSampleRate, 48000.0);
    // With clipMode 0 the release is a one-pole coefficient with a 150 ms time constant at the
    // prepared rate.
    EXPECT_FLOAT_EQ (processor.limiterReleaseCoefficient, (float) std::exp (-1.0 / (48000.0 * 0.15)));
}

// Every preparation works the limiter release out for its own rate, whatever rate came before
// and however close (rates below 1 Hz count as 1 Hz in the release).
TEST (Preparation, LimiterReleaseFollowsEveryPreparation)
{
    Processor processor;
    setParameter (processor, "clipMode", 2.0f);

    // 0.4 Hz checks the 1 Hz floor, 2.0 and 2.3 are close rates that must still give their own
    // coefficients, and 96000 comes twice so that a repeated rate is also recomputed;
    // lastReleaseSampleRate keeps the rate exactly as passed.
    for (const auto rate : {48000.0, 0.4, 2.0, 2.3, 96000.0, 96000.0})
    {
        SCOPED_TRACE (rate);
        processor.prepareToPlay (rate, 256);
        EXPECT_EQ (processor.limiterReleaseCoefficient, clipReleaseCoefficient (2, rate));
        EXPECT_EQ (processor.limiterReleaseSmooth.getCurrentValue(), processor.limiterReleaseCoefficient);
        EXPECT_EQ (processor.lastReleaseSampleRate, rate);
    }
}

TEST (Preparation, ModeSetsWeightsTrimsAndInputQ)
{
    struct Case
    {
        float mode;
        float quor, quorter, clean, q, inputTrimDb, outputTrimDb, satTrimDb;
    };

    // Each mode turns exactly one of the three weights fully on and brings its own input high-pass
    // Q and its input, output and saturation trims in dB.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f, 0.0f, 1.2f, 0.0f, 0.21f, 0.45f},
        {1.0f, 0.0f, 1.0f, 0.0f, 1.81f, 3.0f, -2.77f, 0.75f},
        {2.0f, 0.0f, 0.0f, 1.0f, 0.707f, -9.0f, 9.0f, 0.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        Processor processor;
        setParameter (processor, "cleanMode", c.mode);
        processor.prepareToPlay (44100.0, 128);

        EXPECT_EQ (processor.quorWeightSmooth.getCurrentValue(), c.quor);
        EXPECT_EQ (processor.quorterWeightSmooth.getCurrentValue(), c.quorter);
        EXPECT_EQ (processor.cleanWeightSmooth.getCurrentValue(), c.clean);
        EXPECT_FLOAT_EQ (processor.inputHpfQSmooth.getCurrentValue(), c.q);
        EXPECT_FLOAT_EQ (processor.inputTrimSmooth.getCurrentValue(), c.inputTrimDb);
        EXPECT_FLOAT_EQ (processor.outputTrimSmooth.getCurrentValue(), c.outputTrimDb);
        EXPECT_FLOAT_EQ (processor.satTrimSmooth.getCurrentValue(), c.satTrimDb);

        // The Q has to reach the filters during preparation, not only the smoother, so every
        // channel's input high-pass is checked.
        for (const auto& filter : processor.inputHighPass)
            EXPECT_FLOAT_EQ (filter.getResonance(), c.q);
    }
}

TEST (Preparation, CutCornersAreClampedBelowNyquist)
{
    struct Case
    {
        double sampleRate;
        float highCut, lowCut;
        float inputLowPassHz, inputHighPassHz, highCutOn, lowCutOn;
    };

    // Corners are clamped to 0.49 of the rate: 0.49 × 32000 = 15680, while at 44.1 kHz the OFF
    // low-pass corner of 20000 is below 21609 and stays. OFF high-pass filters sit at 10 Hz with
    // their on-values at 0.
    const Case cases[] = {
        {44100.0, 20001.0f, 0.0f, 20000.0f, 10.0f, 0.0f, 0.0f}, // both OFF
        {32000.0, 20001.0f, 0.0f, 15680.0f, 10.0f, 0.0f, 0.0f}, // OFF corner above 0.49 fs
        {48000.0, 8000.0f, 100.0f, 8000.0f, 100.0f, 1.0f, 1.0f},
        {32000.0, 18000.0f, 20000.0f, 15680.0f, 15680.0f, 1.0f, 1.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        Processor processor;
        setParameter (processor, "highCutFreq", c.highCut);
        setParameter (processor, "lowCutFreq", c.lowCut);
        setParameter (processor, "outputLpf", c.highCut);
        setParameter (processor, "outputHpf", c.lowCut);
        processor.prepareToPlay (c.sampleRate, 256);

        // Input and output filters get the same settings here, so both low-pass banks share one
        // expected corner and both high-pass banks share the other.
        for (const auto* bank : {&processor.inputLowPass, &processor.outputLowPass})
            for (const auto& filter : *bank)
                EXPECT_NEAR (filter.getCutoffFrequency(), c.inputLowPassHz, 0.01f);

        for (const auto* bank : {&processor.inputHighPass, &processor.outputHighPass})
            for (const auto& filter : *bank)
                EXPECT_NEAR (filter.getCutoffFrequency(), c.inputHighPassHz, 0.01f);

        EXPECT_EQ (processor.highCutOnSmooth.getCurrentValue(), c.highCutOn);
        EXPECT_EQ (processor.lowCutOnSmooth.getCurrentValue(), c.lowCutOn);
        EXPECT_EQ (processor.outputLpfOnSmooth.getCurrentValue(), c.highCutOn);
        EXPECT_EQ (processor.outputHpfOnSmooth.getCurrentValue(), c.lowCutOn);
    }
}

TEST (Preparation, BanksAndBuffersFollowChannelsAndBlockSize)
{
    Processor processor;
    // A block size of 0 is raised to 1, so the buffers get at least one sample; the default stereo
    // layout gives two filters per bank.
    processor.prepareToPlay (48000.0, 0);

    EXPECT_EQ (processor.maxBlockSize, 1);
    EXPECT_EQ (processor.dryBuffer.getNumSamples(), 1);
    EXPECT_EQ (processor.autoGainBuffer.size(), 1u);
    for (const auto& buffer : processor.blockBuffers)
        EXPECT_EQ (buffer.size(), 1u);

    for (const auto* bank : everyIIRBank (processor))
        EXPECT_EQ (bank->size(), 2u);
    for (const auto* bank : everyCutBank (processor))
        EXPECT_EQ (bank->size(), 2u);
    EXPECT_EQ (processor.dryBuffer.getNumChannels(), 2);

    // Preparing again after a layout change must shrink every bank and per-channel state vector to
    // the new channel count and resize the buffers to the new block size.
    ASSERT_TRUE (setMono (processor));
    processor.prepareToPlay (48000.0, 480);

    EXPECT_EQ (processor.dryBuffer.getNumChannels(), 1);
    EXPECT_EQ (processor.dryBuffer.getNumSamples(), 480);
    for (const auto* bank : everyIIRBank (processor))
        EXPECT_EQ (bank->size(), 1u);
    for (const auto* bank : everyCutBank (processor))
        EXPECT_EQ (bank->size(), 1u);
    for (const auto* state : {&processor.tapeSatEnvelope, &processor.tapeLowpassState, &processor.fetEnvelope,
                              &processor.fetSmoothedGain, &processor.limiterGain})
        EXPECT_EQ (state->size(), 1u);
    EXPECT_EQ (processor.fetGainCountdown.size(), 1u);
}

TEST (Preparation, InitialCoefficientSetsAreSharedAndShapedAsDesigned)
{
    struct Case
    {
        const char* name;
        IIRFilterBank Processor::*bank;
        double frequency, decibels;
    };

    // Shelves give half their gain at the corner; a 0.707 high-pass is 3 dB down there.
    const Case cases[] = {
        {"tiltBrightLowShelf", &Processor::tiltBrightLowShelf, 550.0, -3.0},
        {"tiltBrightHighShelf", &Processor::tiltBrightHighShelf, 550.0, 3.0},
        {"tiltDarkLowShelf", &Processor::tiltDarkLowShelf, 550.0, 3.0},
        {"tiltDarkHighShelf", &Processor::tiltDarkHighShelf, 550.0, -3.0},
        {"clarityBrightShelf", &Processor::clarityBrightShelf, 4000.0, 6.0},
        {"clarityDarkShelf", &Processor::clarityDarkShelf, 4000.0, -6.0},
        {"depthShelf", &Processor::depthShelf, 90.0, 0.0},
        {"tapePreEmphasis", &Processor::tapePreEmphasis, 7000.0, 1.0},
        {"tapeDeEmphasis", &Processor::tapeDeEmphasis, 7000.0, -1.0},
        {"tapeHighPass", &Processor::tapeHighPass, 700.0, -3.0116},
        {"tapeShelf4k", &Processor::tapeShelf4k, 4000.0, 0.0},
        {"tapeShelf10k", &Processor::tapeShelf10k, 10000.0, 0.0},
        {"tapeMidPeak", &Processor::tapeMidPeak, 752.0, 0.0},
        {"tapeHeadBump", &Processor::tapeHeadBump, 80.0, 6.0},
        {"punchPeak", &Processor::punchPeak, 3500.0, 0.0},
        {"tubePeak", &Processor::tubePeak, 1500.0, 0.0},
        {"warmthHighPeak", &Processor::warmthHighPeak, 12000.0, 0.0},
        {"warmthLowPeak", &Processor::warmthLowPeak, 35.0, 0.0},
        {"fetDcBlocker", &Processor::fetDcBlocker, 15.0, -3.0116},
    };

    Processor processor;
    processor.prepareToPlay (48000.0, 512);

    for (const auto& c : cases)
    {
        // Both channels point at one coefficient object, so a single redesign updates both; the
        // magnitude check reads that shared design at 48 kHz.
        const auto& bank = processor.*(c.bank);
        ASSERT_EQ (bank.size(), 2u) << c.name;
        EXPECT_EQ (bank[0].coefficients.get(), bank[1].coefficients.get()) << c.name;
        EXPECT_NEAR (magnitudeDb (bank[0].coefficients, c.frequency, 48000.0), c.decibels, 0.01) << c.name;
    }

    // Near Nyquist the bright high shelf reaches its full 6 dB, twice the 3 dB it gives at its 550
    // Hz corner.
    EXPECT_NEAR (magnitudeDb (processor.tiltBrightHighShelf[0].coefficients, 23900.0, 48000.0), 6.0, 0.05);
    EXPECT_NEAR (magnitudeDb (processor.tapeDetectorHighPass.coefficients, 90.0, 48000.0), -3.0116, 0.01);
}

TEST (Preparation, NewTapeLowPeakFiltersPassTheSignalUntilTheFirstBundle)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 512);

    // Until a builder bundle arrives, the tape low peak has unit magnitude at every frequency
    // checked and passes each sample through unchanged.
    for (const auto& filter : processor.tapeLowPeak)
        for (const auto hz : {20.0, 50.0, 1000.0, 20000.0})
            EXPECT_NEAR (filter.coefficients->getMagnitudeForFrequency (hz, 48000.0), 1.0, 1.0e-9);

    auto& filter = processor.tapeLowPeak[1];
    for (const auto x : {1.0f, -0.25f, 0.0f, 0.5f})
        EXPECT_EQ (filter.processSample (x), x);
}

TEST (Preparation, TapeTableHoldAndPoles)
{
    Processor processor;
    setParameter (processor, "tapeMix", 0.15f);
    processor.prepareToPlay (48000.0, 512);

    EXPECT_TRUE (processor.tapeActive);
    // The hold is 30 ms: 0.03 × 48000 = 1440 samples. With tapeMix at 0.15 the stage is active,
    // and at 0.1 it is not, so the hold is 0.
    EXPECT_EQ (processor.tapeHoldSamples, 1440);
    EXPECT_EQ (processor.tapeTableScale, 3200.0f);

    const auto pi = juce::MathConstants<double>::pi;
    // Entries 0, 128 and 256 hold one-pole coefficients for 18, 15 and 12 kHz, computed as 1 -
    // exp(-2π·fc/fs).
    EXPECT_NEAR (processor.tapeCutoffTable[0], 1.0 - std::exp (-2.0 * pi * 18000.0 / 48000.0), 1.0e-6);
    EXPECT_NEAR (processor.tapeCutoffTable[128], 1.0 - std::exp (-2.0 * pi * 15000.0 / 48000.0), 1.0e-6);
    EXPECT_NEAR (processor.tapeCutoffTable[256], 1.0 - std::exp (-2.0 * pi * 12000.0 / 48000.0), 1.0e-6);

    // The time constants are in samples at 48 kHz: 48000 for drift (1 s), 24 for the tape attack
    // (0.5 ms) and 9600 for the slow detector release (200 ms). The FET gain steps with a
    // 96-sample (2 ms) constant.
    EXPECT_FLOAT_EQ (processor.driftPole, (float) std::exp (-1.0 / 48000.0));
    EXPECT_FLOAT_EQ (processor.tapeEnvelopeAttackPole, (float) std::exp (-1.0 / 24.0));
    EXPECT_FLOAT_EQ (processor.tapeDetectorSlowReleasePole, (float) std::exp (-1.0 / 9600.0));
    EXPECT_FLOAT_EQ (processor.fetCleanSlowReleasePole, std::pow (processor.fetCleanReleasePole, 5.0f / 7.0f));
    EXPECT_EQ (processor.fetReleasePole, processor.fetCleanReleasePole);
    EXPECT_FLOAT_EQ (processor.fetCleanGainIncrement, (float) (1.0 - std::exp (-1.0 / 96.0)));

    setParameter (processor, "tapeMix", 0.1f);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_FALSE (processor.tapeActive);
    EXPECT_EQ (processor.tapeHoldSamples, 0);
}

TEST (Preparation, RestartsStateButKeepsDriftTexturePhasesAndToneHold)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 512);

    // The seventh hold value is the tone hold, which the test expects to survive preparation while
    // the six stage holds are cleared.
    processor.stageHold = {1, 2, 3, 4, 5, 6, 77};
    processor.texturePhase = {5u, 6u};
    processor.fetEnvelope[0] = 0.5f;
    processor.limiterGain[1] = 0.3f;
    processor.tapeGainReductionDb = 12.0f;
    processor.autoGainState.gain = 3.0f;
    processor.autoGainState.signature = 1.0;
    processor.lastDepthGain = 6.0f;
    processor.lastDepthSampleRate = 48000.0;
    // The drift generator's seed is compared after preparing, to show that preparation leaves the
    // drift sequence unreset.
    const auto driftSeed = processor.driftRandom.getSeed();

    setParameter (processor, "inputGain", 4.0f);
    processor.prepareToPlay (48000.0, 512);

    EXPECT_EQ (processor.stageHold.tube + processor.stageHold.tape + processor.stageHold.fet +
                   processor.stageHold.punch + processor.stageHold.quor + processor.stageHold.warmth,
               0);
    EXPECT_EQ (processor.stageHold.tone, 77);
    EXPECT_EQ (processor.texturePhase[0], 5u);
    EXPECT_EQ (processor.texturePhase[1], 6u);
    EXPECT_EQ (processor.driftRandom.getSeed(), driftSeed);
    EXPECT_EQ (processor.fetEnvelope[0], 0.0f);
    EXPECT_EQ (processor.limiterGain[1], 1.0f);
    EXPECT_EQ (processor.tapeGainReductionDb, 0.0f);

    // The renderer's depth record is cleared, so the first block redesigns the shelf.
    EXPECT_TRUE (std::isnan (processor.lastDepthGain));
    EXPECT_EQ (processor.lastDepthSampleRate, 0.0);

    const auto& ag = processor.autoGainState;
    // maxGain 15.848932 is 10^(24/20), a 24 dB ceiling. lastInputGain holds the inputGain
    // parameter in dB, 4, not its linear gain.
    EXPECT_EQ (ag.gain, 1.0f);
    EXPECT_EQ (ag.peakFactor, 1.0f);
    EXPECT_TRUE (std::isnan (ag.signature));
    EXPECT_FLOAT_EQ (ag.lastInputGain, 4.0f);
    EXPECT_NEAR (ag.maxGain, 15.848932f, 1.0e-5f);
    // The gate keeps its 6 dB hysteresis below the decibel table's floor.
    EXPECT_NEAR (20.0 * std::log10 ((double) ag.openLevel), -72.0, 1.0e-4);
    EXPECT_NEAR (20.0 * std::log10 ((double) ag.closeLevel), -78.0, 1.0e-4);
}

TEST (Preparation, ConstructionValuesOfTheRendererState)
{
    Processor processor;

    // Construction values differ from those a later preparation would give for several members, so
    // they are checked before any prepareToPlay.
    EXPECT_EQ (processor.texturePhase[0], 0x13579BDFu);
    EXPECT_EQ (processor.texturePhase[1], 0x2468ACE0u);
    EXPECT_TRUE (std::isnan (processor.lastDepthGain));
    EXPECT_EQ (processor.lastDepthSampleRate, 0.0);
    EXPECT_EQ (processor.autoGainState.gain, 1.0f);
    EXPECT_TRUE (std::isnan (processor.autoGainState.signature));
    EXPECT_EQ (processor.lastRequestedInputs.sampleRate, 0.0f);
    // A NaN tapeMix compares unequal to every amount, and the 44.1 kHz coefficient inputs match
    // the rate used when no valid rate was given.
    EXPECT_TRUE (std::isnan (processor.lastRequestedInputs.tapeMix));
    EXPECT_EQ (processor.coefficientInputs.sampleRate, 44100.0f);
    EXPECT_FALSE (processor.coefficientBundle.hasWaitingBundle());
}

TEST (Preparation, SampleRateThatIsNotPositiveLeavesASoundEngine)
{
    // Zero, negative, NaN and infinite rates all take the 44.1 kHz fallback: the tape hold becomes
    // 0.03 × 44100 = 1323 samples and the input gain ramp 529 samples.
    const double rates[] = {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};

    for (const auto rate : rates)
    {
        SCOPED_TRACE (rate);
        Processor processor;
        setParameter (processor, "tapeMix", 50.0f);
        processor.prepareToPlay (rate, 256);

        EXPECT_EQ (processor.currentSampleRate, 44100.0);
        EXPECT_EQ (processor.lastRequestedInputs.sampleRate, 44100.0f);
        EXPECT_EQ (processor.tapeHoldSamples, 1323);
        EXPECT_EQ (processor.inputGainSmooth.getRampLengthInSamples(), 529);

        // Each pole and table entry must lie strictly between 0 and 1, which a NaN or infinite
        // rate would break if it reached the formulas.
        for (const auto pole :
             {processor.driftPole, processor.tapeEnvelopeReleasePole, processor.fetAttackPole,
              processor.fetCleanSlowReleasePole, processor.limiterReleaseCoefficient,
              processor.autoGainState.peakReleasePole, processor.tapeCutoffTable[0], processor.tapeCutoffTable[256]})
        {
            EXPECT_GT (pole, 0.0f);
            EXPECT_LT (pole, 1.0f);
        }

        for (const auto* bank : everyIIRBank (processor))
            for (const auto& filter : *bank)
                EXPECT_TRUE (isStable (filter.coefficients));

        // Cut corners must stay below 22050, half the fallback rate.
        for (const auto* bank : everyCutBank (processor))
            for (const auto& filter : *bank)
                EXPECT_LT (filter.getCutoffFrequency(), 22050.0f);
    }
}

TEST (Preparation, EverySetStaysStableAtLowSampleRates)
{
    // At 3000 Hz, Nyquist is 1500 Hz, below many design frequencies such as the 4 kHz and 12 kHz
    // filters, yet every set must still pass isStable.
    for (const auto rate : {22050.0, 16000.0, 8000.0, 3000.0})
    {
        SCOPED_TRACE (rate);
        Processor processor;
        processor.prepareToPlay (rate, 256);

        for (const auto* bank : everyIIRBank (processor))
            for (const auto& filter : *bank)
                EXPECT_TRUE (isStable (filter.coefficients));

        EXPECT_TRUE (isStable (processor.tapeDetectorHighPass.coefficients));
    }
}

TEST (Preparation, AsksTheBuilderForTheCurrentAmounts)
{
    Processor processor;
    setParameter (processor, "tapeMix", 20.0f);
    setParameter (processor, "tubeMix", 30.0f);
    setParameter (processor, "sslMix", 40.0f);
    setParameter (processor, "neveMix", 50.0f);
    processor.prepareToPlay (48000.0, 512);

    const auto& r = processor.lastRequestedInputs;
    EXPECT_EQ (r.sampleRate, 48000.0f);
    // The builder receives tapeMix as a fraction, 0.2, and a tape drive of 1.6 × 0.1.
    EXPECT_FLOAT_EQ (r.tapeDrive, 1.6f * 0.1f);
    EXPECT_FLOAT_EQ (r.tapeMix, 0.2f);
    EXPECT_FLOAT_EQ (r.tubeMix, 0.3f);
    EXPECT_FLOAT_EQ (r.punchMix, 0.4f);
    EXPECT_FLOAT_EQ (r.warmthAmount, 0.5f);

    // The builder answers with a bundle for exactly those amounts.
    ASSERT_TRUE (takeBundleFromBuilder (processor));
    // In these cases the peaks come out at 4 dB per unit of amount: punch 0.4 gives 1.6 dB, tube
    // 0.3 gives 1.2 dB and warmth 0.5 gives 2.0 dB. The tape low peak reads 1.6 dB at 50 Hz.
    EXPECT_NEAR (magnitudeDb (processor.punchPeak[0].coefficients, 3500.0, 48000.0), 1.6, 0.01);
    EXPECT_NEAR (magnitudeDb (processor.tubePeak[1].coefficients, 1500.0, 48000.0), 1.2, 0.01);
    EXPECT_NEAR (magnitudeDb (processor.tapeLowPeak[0].coefficients, 50.0, 48000.0), 1.6, 0.01);
    EXPECT_NEAR (magnitudeDb (processor.warmthLowPeak[0].coefficients, 35.0, 48000.0), 2.0, 0.01);
}
