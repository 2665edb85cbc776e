/*
 * Checks the engine's filter banks and filters. prepareFilterBank sizes an IIR bank, and
 * assignBankCoefficients then gives every channel one shared coefficient set while each channel
 * keeps its own state. prepareCutFilterBank sizes, configures and clears state-variable filters.
 * IirFilter and CutFilter must match JUCE's filters bit for bit in three ways: one sample at a
 * time, through a section taken out and later stored back, and in the lanes of a two-channel pair
 * section.
 */
#include "engine/dsp/FilterBanks.h"
#include "engine/dsp/IirSectionPair.h"

#include <gtest/gtest.h>

namespace
{
// Each call builds a separate set, so tests can tell two sets apart by pointer.
CoefficientSet makePeak (float gainFactor)
{
    return juce::dsp::IIR::Coefficients<float>::makePeakFilter (48000.0, 1000.0f, 0.7f, gainFactor);
}

/** The first samples a filter gives for an impulse. */
template <typename Filter>
std::vector<float> impulseResponse (Filter& filter, int length = 16)
{
    // A unit impulse followed by zeros, so any state left over from earlier input shows up in the
    // output.
    std::vector<float> out;
    for (int i = 0; i < length; ++i)
        out.push_back (filter.processSample (i == 0 ? 1.0f : 0.0f));
    return out;
}
} // namespace

TEST (FilterBanks, ChannelsShareOneSetButKeepTheirOwnState)
{
    IIRFilterBank bank;
    prepareFilterBank (bank, 2);
    assignBankCoefficients (bank, makePeak (2.0f));

    // The same pointer shows that the set is shared rather than copied per channel.
    EXPECT_EQ (bank[0].coefficients.get(), bank[1].coefficients.get());

    // Channel 0 rings after an impulse; channel 1, fed silence, stays silent.
    bank[0].processSample (1.0f);
    for (int i = 0; i < 8; ++i)
    {
        bank[0].processSample (0.0f);
        // Exactly 0 only if channel 0's impulse left channel 1's state untouched.
        EXPECT_EQ (bank[1].processSample (0.0f), 0.0f);
    }
}

TEST (FilterBanks, AssigningANewSetReleasesTheOldOne)
{
    IIRFilterBank bank;
    prepareFilterBank (bank, 2);

    CoefficientSet first = makePeak (2.0f);
    assignBankCoefficients (bank, first);
    // Three holders: the local handle plus one for each of the bank's two filters.
    EXPECT_EQ (first->getReferenceCount(), 3);

    assignBankCoefficients (bank, makePeak (0.5f));
    // Replacing the set drops both of the bank's references, taking the count from 3 to 1.
    EXPECT_EQ (first->getReferenceCount(), 1); // only this test holds it now
}

TEST (FilterBanks, ShrinkingKeepsTheFirstFilterWithItsSetAndClearsItsState)
{
    IIRFilterBank bank;
    prepareFilterBank (bank, 2);
    const auto set = makePeak (2.0f);
    assignBankCoefficients (bank, set);

    // Leaves non-zero state in every filter so that the shrink can be seen to clear it.
    for (auto& filter : bank)
        filter.processSample (0.8f);

    prepareFilterBank (bank, 1);
    ASSERT_EQ (bank.size(), 1u);
    EXPECT_EQ (bank[0].coefficients.get(), set.get());

    juce::dsp::IIR::Filter<float> fresh (set);
    // Any state left over from the 0.8 input would add to the impulse response and break equality
    // with a fresh filter.
    EXPECT_EQ (impulseResponse (bank[0]), impulseResponse (fresh));
}

TEST (FilterBanks, GrowingAddsAPassThroughFilterUntilASetArrives)
{
    IIRFilterBank bank;
    prepareFilterBank (bank, 1);
    const auto set = makePeak (2.0f);
    assignBankCoefficients (bank, set);

    prepareFilterBank (bank, 2);
    ASSERT_EQ (bank.size(), 2u);
    EXPECT_EQ (bank[0].coefficients.get(), set.get());

    // Until it gets a set, the added filter returns its input unchanged, for example -0.5 gives
    // -0.5.
    for (const auto x : {1.0f, -0.5f, 0.25f, 0.0f, 0.7f})
        EXPECT_EQ (bank[1].processSample (x), x);

    assignBankCoefficients (bank, set);
    EXPECT_EQ (bank[1].coefficients.get(), set.get());
}

TEST (FilterBanks, CutFilterBankIsSizedConfiguredAndCleared)
{
    CutFilterBank bank;
    const juce::dsp::ProcessSpec stereo{44100.0, 256, 2};
    // Stereo gives two filters, each high-pass with resonance 1.2 and a 120 Hz corner.
    prepareCutFilterBank (bank, juce::dsp::StateVariableTPTFilterType::highpass, 1.2f, 120.0f, stereo);

    ASSERT_EQ (bank.size(), 2u);
    for (auto& filter : bank)
    {
        EXPECT_EQ (filter.getType(), juce::dsp::StateVariableTPTFilterType::highpass);
        EXPECT_FLOAT_EQ (filter.getResonance(), 1.2f);
        EXPECT_FLOAT_EQ (filter.getCutoffFrequency(), 120.0f);
    }

    // Builds up state in bank[0] so that the mono re-preparation below must clear it.
    for (int i = 0; i < 32; ++i)
        bank[0].processSample (0, 0.9f);

    const juce::dsp::ProcessSpec mono{48000.0, 64, 1};
    prepareCutFilterBank (bank, juce::dsp::StateVariableTPTFilterType::lowpass, 0.707f, 5000.0f, mono);
    ASSERT_EQ (bank.size(), 1u);
    EXPECT_EQ (bank[0].getType(), juce::dsp::StateVariableTPTFilterType::lowpass);

    juce::dsp::StateVariableTPTFilter<float> fresh;
    fresh.prepare (mono);
    fresh.setResonance (0.707f);
    fresh.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    fresh.setCutoffFrequency (5000.0f);

    for (int i = 0; i < 16; ++i)
    {
        const auto x = i == 0 ? 1.0f : 0.0f;
        // Equal output to a freshly prepared filter shows both the cleared state and the new type,
        // resonance and corner.
        EXPECT_EQ (bank[0].processSample (0, x), fresh.processSample (0, x)) << i;
    }
}

// Before prepare() a filter has two channels at rest, like a prepared one with a cleared state.
TEST (FilterBanks, UnpreparedCutFilterStartsAtRestOnTwoChannels)
{
    CutFilter unprepared;
    CutFilter prepared;
    prepared.prepare ({44100.0, 512, 2});

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (unprepared.section (c).s1, 0.0f) << c;
        EXPECT_EQ (unprepared.section (c).s2, 0.0f) << c;
    }

    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 2; ++c)
        {
            const auto x = i == 0 ? 1.0f : 0.0f;
            // Matching output on both channels shows the unprepared filter already has two working
            // channels.
            EXPECT_EQ (unprepared.processSample (c, x), prepared.processSample (c, x)) << c << ", " << i;
        }
}

// The banks' filters are our own; they must give JUCE's filters' output to the last bit, per
// sample and through the block loops' sections, for every kind of set the engine designs.
TEST (FilterBanks, IirFiltersMatchJuceBitForBit)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    // High-pass, low-shelf, high-shelf and peak sets at three sample rates, plus a first-order set
    // built directly from four coefficients.
    const CoefficientSet sets[] = {
        Coefficients::makeHighPass (48000.0, 90.0f, 0.707f), Coefficients::makeLowShelf (48000.0, 90.0f, 0.707f, 3.0f),
        Coefficients::makeHighShelf (44100.0, 10000.0f, 0.5f, 0.3f),
        Coefficients::makePeakFilter (96000.0, 3500.0f, 0.8f, 2.2f), new Coefficients (1.0f, 0.0f, 1.0f, 0.0f)};

    for (const auto& set : sets)
    {
        // A second reference is needed because the pair's second lane gets its own signal and so
        // needs its own state.
        juce::dsp::IIR::Filter<float> reference (set), otherReference (set);
        IirFilter perSample (set), bySection (set);
        // The section holds the running state; bySection is untouched until storeSection hands it
        // back.
        auto section = bySection.section();
        // Two channels in the lanes of one pair section, the second fed another signal.
        auto pair = IirSectionPair::of (IirFilter (set).section(), IirFilter (set).section());
        juce::Random random (3);

        for (int i = 0; i < 4000; ++i)
        {
            // The last 2000 samples are 1000 times quieter, so the states also settle into much
            // smaller magnitudes.
            const auto x = (random.nextFloat() * 2.0f - 1.0f) * (i < 2000 ? 1.0f : 1.0e-3f);
            // Every third sample of the second lane is -0, which checks that each lane handles the
            // sign of zero as JUCE does.
            const auto other = i % 3 == 0 ? -0.0f : random.nextFloat() - 0.5f;
            const auto expected = reference.processSample (x);
            ASSERT_EQ (perSample.processSample (x), expected) << i;
            ASSERT_EQ (section.process (x), expected) << i;

            const auto lanes = pair.process (FloatPair (x, other));
            ASSERT_EQ (lanes.first(), expected) << i;
            ASSERT_EQ (lanes.second(), otherReference.processSample (other)) << i;

            // A section handed back and taken again carries on where it stopped.
            if (i % 512 == 511)
            {
                // At i = 511, 1023 and so on, the state goes back and is taken again; any state
                // lost in the round trip would break the next asserts.
                bySection.storeSection (section);
                section = bySection.section();
            }
        }
    }
}

namespace
{
/** JUCE's state-variable filter and ours side by side, both stereo at 48 kHz, of one type. */
struct CutFilterTwins
{
    juce::dsp::StateVariableTPTFilter<float> reference;
    CutFilter filter;

    // Both are prepared with the same spec and type, so only their arithmetic can differ.
    explicit CutFilterTwins (juce::dsp::StateVariableTPTFilterType type)
    {
        reference.prepare ({48000.0, 512, 2});
        filter.prepare ({48000.0, 512, 2});
        reference.setType (type);
        filter.setType (type);
    }

    void set (float corner, float q)
    {
        reference.setCutoffFrequency (corner);
        reference.setResonance (q);
        filter.setCutoffFrequency (corner);
        filter.setResonance (q);
    }
};
} // namespace

TEST (FilterBanks, CutFiltersMatchJuceBitForBit)
{
    using Type = juce::dsp::StateVariableTPTFilterType;

    for (const auto type : {Type::highpass, Type::lowpass, Type::bandpass})
    {
        CutFilterTwins twins (type);
        juce::Random random (5);

        for (int i = 0; i < 6000; ++i)
        {
            if (i % 1000 == 0)
            {
                // Every 1000 samples both get a new corner in [20, 18020) Hz and a resonance in
                // [0.5, 2), six settings per type.
                const auto corner = 20.0f + random.nextFloat() * 18000.0f;
                twins.set (corner, 0.5f + random.nextFloat() * 1.5f);
            }

            // Channels alternate, and both filters see the same interleaving, so each channel's
            // state is checked on every other sample.
            const auto channel = i % 2;
            const auto x = random.nextFloat() * 2.0f - 1.0f;
            const auto expected = twins.reference.processSample (channel, x);
            ASSERT_EQ (twins.filter.processSample (channel, x), expected) << i;
        }
    }
}

// The settled loops run both channels' cut filters in the lanes of one pair section, with the
// output chosen when the loop is compiled; each lane must give its channel's output to the last
// bit, and the states handed back must carry on where the lanes stopped.
TEST (FilterBanks, CutFilterPairLanesMatchJuceBitForBit)
{
    using Type = juce::dsp::StateVariableTPTFilterType;

    for (const auto type : {Type::highpass, Type::lowpass, Type::bandpass})
    {
        CutFilterTwins twins (type);
        twins.set (140.0f, 1.3f);
        // The copy starts from the same lane states, so the runtime-typed path and the
        // compile-time-typed path can each be checked against the reference.
        auto pair = CutFilter::pairOf (twins.filter.section (0), twins.filter.section (1));
        auto fixedPair = pair;
        juce::Random random (7);

        for (int i = 0; i < 3000; ++i)
        {
            // The second lane is quieter, and every fifth sample there is -0.
            const FloatPair x (random.nextFloat() * 2.0f - 1.0f, i % 5 == 0 ? -0.0f : random.nextFloat() * 0.1f);
            const auto lanes = pair.process (x);
            // Picks the processAs instantiation that matches this pass's runtime type.
            const auto fixedLanes = type == Type::highpass  ? fixedPair.processAs<Type::highpass> (x)
                                    : type == Type::lowpass ? fixedPair.processAs<Type::lowpass> (x)
                                                            : fixedPair.processAs<Type::bandpass> (x);
            const auto expected0 = twins.reference.processSample (0, x.first());
            const auto expected1 = twins.reference.processSample (1, x.second());
            ASSERT_EQ (lanes.first(), expected0) << i;
            ASSERT_EQ (lanes.second(), expected1) << i;
            ASSERT_EQ (fixedLanes.first(), expected0) << i;
            ASSERT_EQ (fixedLanes.second(), expected1) << i;
        }

        for (int c = 0; c < 2; ++c)
            twins.filter.storeSection (c, CutFilter::lane (pair, c == 1));

        // Matching the reference for 64 more samples shows the stored states carry on exactly
        // where the lanes stopped.
        for (int i = 0; i < 64; ++i)
            for (int c = 0; c < 2; ++c)
                ASSERT_EQ (twins.filter.processSample (c, 0.25f), twins.reference.processSample (c, 0.25f)) << i;
    }
}
