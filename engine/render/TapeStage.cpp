// TAPE: a level detector over the summed channels that compresses gently, then emphasis, a
// saturating high band, a colour chain of shelves and peaks and a level-dependent low-pass.
// The detector runs on every sample of every block so that it is settled when the stage comes
// in; the rest runs only while the stage's hold lasts. Also the per-block drift step and the
// stereo crosstalk.

#include "engine/dsp/FloatPairMath.h"
#include "engine/dsp/IirSectionPair.h"
#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"
#include "engine/render/DepthTrimAndCrosstalk.h"
#include "engine/render/TapeDetector.h"

#include <cmath>

namespace
{
constexpr float driftStepSize = 0.0025f;

/** The stage's per-sample values that follow the amount and the QUORTER weight (and the
    block's drift). */
struct TapeStageValues
{
    float saturation = 0.0f, saturationPow = 0.0f, blend = 0.0f, makeUp = 1.0f;
    /** The saturation's gain, and the share of the extra cubic on the high band. */
    float saturationGain = 1.0f, highBandCubic = 0.0f;

    static TapeStageValues make (float drive, float amount, float quorterWeight, float drift) noexcept
    {
        const auto f = 1.0f + 0.15f * quorterWeight;
        TapeStageValues values;
        values.saturation = juce::jlimit (0.0f, 1.2f, f * drive);
        values.saturationPow = std::pow (values.saturation, 1.5f);
        values.blend = juce::jlimit (0.0f, 1.2f, 1.2f * f * juce::jlimit (0.0f, 1.0f, 1.6f * driveCurve (amount)));
        values.makeUp = decibelsToGain (-6.5f * amount);
        values.saturationGain = 4.0f * values.saturation + 1.0f;
        values.highBandCubic = juce::jlimit (0.0f, 0.15f, 0.1f * values.saturation * (1.0f + 0.002f * drift));
        return values;
    }
};
} // namespace

void HalQuorvelAudioProcessor::stepTapeDrift()
{
    const auto u = driftRandom.nextFloat();
    driftWalk = juce::jlimit (-1.0f, 1.0f, driftWalk + (2.0f * u - 1.0f) * driftStepSize);
    // One step per block of a filter whose pole is set for one sample: the drift moves slowly.
    driftSmoothed = (1.0f - driftPole) * driftWalk + driftPole * driftSmoothed;
}

void HalQuorvelAudioProcessor::processTapeStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    const auto numChannels = block.numChannels;
    const auto drive = block.tapeDrive;
    const auto maxMakeUpDb = 2.0f * drive;
    const auto cubicAmount = 0.07f * drive;
    const auto drift = driftSmoothed;

    float* channels[2] = {buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr};

    // The stage values change only while the amount or the QUORTER weight ramps.
    const auto constantValues = !block.tapeMix.isRamp && !block.quorterWeight.isRamp;
    TapeStageValues values;

    if (block.tapeRuns && constantValues)
        values = TapeStageValues::make (drive, block.tapeMix.value, block.quorterWeight.value, drift);

    TapeDetector detector (*this, block.tapeMix);

    auto modeAmountAt = [&] (int i)
    {
        return 0.4f * block.quorWeight.valueAt (i) + 0.7f * block.quorterWeight.valueAt (i) +
               0.23f * block.cleanWeight.valueAt (i);
    };

    if (!block.tapeRuns && !block.effectiveTape.isRamp && block.effectiveTape.value == 0.0f)
    {
        // The stage is out: only the detector moves. The compression step adds 0 x (a finite
        // value) to each sample, so a sample passes as it is unless its cube could overflow. A
        // piece holding such a sample goes sample by sample; elsewhere only the envelope runs,
        // and the reduction is taken once, at the block's last sample.
        forEachChunk (
            block.numSamples,
            [&] (int start, int length)
            {
                auto ordinary = true;

                for (int ch = 0; ch < numChannels; ++ch)
                    for (int k = 0; k < length; ++k)
                        ordinary &= std::abs (channels[ch][start + k]) < 1.0e12f;

                if (ordinary)
                {
                    for (int i = start; i < start + length; ++i)
                        detector.follow (detector.highPassed (TapeDetector::meanOf (channels, numChannels, i)), i);

                    return;
                }

                for (int i = start; i < start + length; ++i)
                {
                    const auto gain = TapeDetector::gainFor (
                        detector.step (TapeDetector::meanOf (channels, numChannels, i), i), maxMakeUpDb);

                    for (int ch = 0; ch < numChannels; ++ch)
                        if (!(std::abs (channels[ch][i]) < 1.0e12f))
                            channels[ch][i] =
                                TapeDetector::compress (channels[ch][i], gain, modeAmountAt (i), 0.0f, cubicAmount);
                }
            });

        if (block.numSamples > 0)
            detector.reductionDb = detector.reductionAt (detector.envelope, block.numSamples - 1);

        detector.store();
        return;
    }

    // The colour chain, the two channels side by side in lanes (a single channel runs in lane 0
    // while lane 1 idles on silence), held in registers for the block.
    struct Chain
    {
        IirSectionPair preEmphasis, highPass, deEmphasis, shelf4k, midPeak, shelf10k, lowPeak, headBump;
    };

    Chain chain;
    const auto chainBanks = [this] (size_t c)
    {
        return std::array<IirFilter*, 8>{&tapePreEmphasis[c], &tapeHighPass[c], &tapeDeEmphasis[c], &tapeShelf4k[c],
                                         &tapeMidPeak[c],     &tapeShelf10k[c], &tapeLowPeak[c],    &tapeHeadBump[c]};
    };
    const auto chainSections = [&chain]
    {
        return std::array<IirSectionPair*, 8>{&chain.preEmphasis, &chain.highPass, &chain.deEmphasis, &chain.shelf4k,
                                              &chain.midPeak,     &chain.shelf10k, &chain.lowPeak,    &chain.headBump};
    };

    if (block.tapeRuns)
    {
        const auto left = chainBanks (0);
        const auto sections = chainSections();

        for (size_t f = 0; f < sections.size(); ++f)
            *sections[f] = IirSectionPair::of (left[f]->section(),
                                               numChannels > 1 ? chainBanks (1)[f]->section() : IirFilter::Section{});
    }

    // The block in short pieces of five steps each: the detector's envelope (A); the reduction
    // and the compression (B); the pre-emphasis (C); the saturation, its tanh values taken
    // together (D); and the rest of the chain (E, in two halves). Filter recursions and calls
    // never share a loop, so the filters stay in registers. The pieces overlap: one loop runs the
    // first half of E of a piece, C of the next and A of the one after, so that the short
    // recursions of A and C run in the shadow of E's long sample body; the second half of E, B
    // and D follow it. The buffers hold the channels interleaved, one lane pair per sample, and
    // each stays with its piece from the step that writes it to the step that last reads it.
    const auto numPieces = (block.numSamples + chunkLength - 1) / chunkLength;
    const auto lengthOf = [&] (int piece)
    { return piece < 0 || piece >= numPieces ? 0 : juce::jmin (chunkLength, block.numSamples - piece * chunkLength); };

    float envelopesOfPiece[chunkLength];
    float pres[3][2 * chunkLength]{}, emphasised[2][2 * chunkLength], saturated[2][2 * chunkLength];
    TapeStageValues valuesOfPiece[3][chunkLength];
    const auto valuesAt = [&] (int piece, int k) -> const TapeStageValues&
    { return constantValues ? values : valuesOfPiece[piece % 3][k]; };

    auto envelope = FloatPair (tapeSatEnvelope[0], numChannels > 1 ? tapeSatEnvelope[1] : 0.0f);
    auto lowpassState = FloatPair (tapeLowpassState[0], numChannels > 1 ? tapeLowpassState[1] : 0.0f);
    const auto attackPole = FloatPair (tapeEnvelopeAttackPole);
    const auto releasePole = FloatPair (tapeEnvelopeReleasePole);

    // A: the envelope at sample k of a piece starting at start.
    const auto followAt = [&] (int start, int k) QUORVEL_ALWAYS_INLINE
    {
        const auto i = start + k;
        detector.follow (detector.highPassed (TapeDetector::meanOf (channels, numChannels, i)), i);
        envelopesOfPiece[k] = detector.envelope;
    };

    // B: the reduction and the compression of a piece, into pres while the stage runs and into
    // the channels while it only fades out.
    const auto compressPiece = [&] (int piece)
    {
        const auto start = piece * chunkLength;
        const auto length = lengthOf (piece);
        float reductions[chunkLength + 1]{};

        for (int k = 0; k < length; ++k)
        {
            const auto i = start + k;

            if (block.tapeRuns && !constantValues)
                valuesOfPiece[piece % 3][k] =
                    TapeStageValues::make (drive, block.tapeMix.valueAt (i), block.quorterWeight.valueAt (i), drift);

            reductions[k] = detector.reductionAt (envelopesOfPiece[k], i);
        }

        reductions[length] = reductions[length - 1];

        // Two samples at a time, one per lane; an odd last sample runs in both.
        for (int k = 0; k < length; k += 2)
        {
            const auto i = start + k;
            const auto next = k + 1 < length ? i + 1 : i;
            const auto gain = TapeDetector::gainFor (FloatPair::load (reductions + k), maxMakeUpDb);
            const auto e = FloatPair (block.effectiveTape.valueAt (i), block.effectiveTape.valueAt (next));
            const auto modeAmount = FloatPair (modeAmountAt (i), modeAmountAt (next));

            for (int ch = 0; ch < numChannels; ++ch)
            {
                const auto x = FloatPair (channels[ch][i], channels[ch][next]);
                const auto pre = TapeDetector::compress (x, gain, modeAmount, e, cubicAmount);

                if (block.tapeRuns)
                {
                    pres[piece % 3][2 * k + ch] = pre[0];

                    if (next != i)
                        pres[piece % 3][2 * k + 2 + ch] = pre[1];
                }
                else
                {
                    channels[ch][i] = pre[0];
                    channels[ch][next] = pre[1];
                }
            }
        }

        detector.reductionDb = reductions[length - 1];
    };

    if (!block.tapeRuns)
    {
        for (int piece = 0; piece < numPieces; ++piece)
        {
            for (int k = 0; k < lengthOf (piece); ++k)
                followAt (piece * chunkLength, k);

            compressPiece (piece);
        }

        detector.store();
        return;
    }

    // C: the pre-emphasis at sample k of a piece.
    const auto emphasiseAt = [&] (int piece, int k) QUORVEL_ALWAYS_INLINE
    { chain.preEmphasis.process (FloatPair::load (pres[piece % 3] + 2 * k)).store (emphasised[piece % 2] + 2 * k); };

    // D: a gentle cubic on peaks, then the asymmetric saturation's argument (positive values as
    // they are, negative ones by 0.8) and its tanh.
    const auto saturatePiece = [&] (int piece)
    {
        const auto length = lengthOf (piece);
        auto* out = saturated[piece % 2];

        for (int k = 0; k < length; ++k)
        {
            const auto p = FloatPair::load (emphasised[piece % 2] + 2 * k);
            const auto bent = p - 0.006f * p * p * p;
            const auto cl = ifGreater (abs (p), FloatPair (0.25f), bent, p);
            const auto x = valuesAt (piece, k).saturationGain * cl + 0.0005f * drift;
            ifGreater (x, 0.0f, x, 0.8f * x).store (out + 2 * k);
        }

        VectorTanh::process (out, out, 2 * length);
    };

    // E, first part: the saturated high band, its follower and the first half of the colour
    // chain at sample k of a piece. The chain runs in two loops, each short enough for several
    // samples' filter steps to be under way at once.
    float halfColoured[2 * chunkLength], lowpassAmounts[2 * chunkLength], cutoffs[2 * chunkLength];
    const auto colourAt = [&] (int piece, int k) QUORVEL_ALWAYS_INLINE
    {
        const auto& v = valuesAt (piece, k);
        const auto p = FloatPair::load (emphasised[piece % 2] + 2 * k);
        const auto w = FloatPair::load (saturated[piece % 2] + 2 * k);

        // The band above 700 Hz gets a little more cubic.
        const auto h = chain.highPass.process (w);
        const auto a = v.highBandCubic;
        const auto w2 = a * (h - 0.04f * h * h * h) + (1.0f - a) * h + (w - h);

        // High-band follower, which closes the low-pass as the stage is driven.
        const auto magnitude = abs (w2);
        const auto pole = ifGreater (magnitude, envelope, attackPole, releasePole);
        envelope = envelope + (1.0f - pole) * (magnitude - envelope);

        const auto lp = ifGreater (envelope, FloatPair (0.3f),
                                   limit (0.0f, 0.08f, (envelope - 0.3f) * 0.3f * v.saturationPow), FloatPair (0.0f));
        const auto position = lp * tapeTableScale;
        FloatPair lower, upper, index;

        for (int c = 0; c < 2; ++c)
        {
            const auto j = juce::jlimit (0, 255, (int) position[c]);
            lower.setLane (c, tapeCutoffTable[(size_t) j]);
            upper.setLane (c, tapeCutoffTable[(size_t) j + 1]);
            index.setLane (c, (float) j);
        }

        const auto kLowpass = lower + (position - index) * (upper - lower);

        // Colour chain, its first half.
        auto colour = (1.0f - v.blend) * p + v.blend * w2;
        colour = chain.deEmphasis.process (colour);
        colour = chain.shelf4k.process (colour);
        chain.midPeak.process (colour).store (halfColoured + 2 * k);
        lp.store (lowpassAmounts + 2 * k);
        kLowpass.store (cutoffs + 2 * k);
    };

    // E, second part: the rest of the colour chain and the level-dependent low-pass.
    const auto finishAt = [&] (int piece, int k) QUORVEL_ALWAYS_INLINE
    {
        const auto i = piece * chunkLength + k;
        const auto& v = valuesAt (piece, k);
        const auto pre = FloatPair::load (pres[piece % 3] + 2 * k);
        const auto lp = FloatPair::load (lowpassAmounts + 2 * k);
        const auto kLowpass = FloatPair::load (cutoffs + 2 * k);

        const auto colour = chain.shelf10k.process (FloatPair::load (halfColoured + 2 * k));
        const auto lo = chain.lowPeak.process (colour);
        const auto col = lo + block.tapeMix.valueAt (i) * (chain.headBump.process (lo) - lo);

        lowpassState = lowpassState + kLowpass * (col - lowpassState);
        const auto out = ((1.0f - lp) * col + lp * lowpassState) * v.makeUp;
        const auto result = pre + block.effectiveTape.valueAt (i) * (out - pre);

        channels[0][i] = result[0];

        if (numChannels > 1)
            channels[1][i] = result[1];
    };

    for (int piece = 0; piece < numPieces + 2; ++piece)
    {
        // E of piece - 2, C of piece - 1 and A of piece. Only the block's last piece can be
        // short, so all three run together up to the shortest length that is not zero.
        const auto colourLength = lengthOf (piece - 2);
        const auto emphasisLength = lengthOf (piece - 1);
        const auto followLength = lengthOf (piece);
        const auto start = piece * chunkLength;
        int k = 0;

        if (colourLength > 0 && emphasisLength > 0 && followLength > 0)
            for (; k < followLength; ++k)
            {
                colourAt (piece - 2, k);
                emphasiseAt (piece - 1, k);
                followAt (start, k);
            }

        for (; k < juce::jmax (colourLength, emphasisLength, followLength); ++k)
        {
            if (k < colourLength)
                colourAt (piece - 2, k);

            if (k < emphasisLength)
                emphasiseAt (piece - 1, k);

            if (k < followLength)
                followAt (start, k);
        }

        for (k = 0; k < colourLength; ++k)
            finishAt (piece - 2, k);

        if (followLength > 0)
            compressPiece (piece);

        if (emphasisLength > 0)
            saturatePiece (piece - 1);
    }

    detector.store();

    if (block.tapeRuns)
        for (size_t c = 0; c < (size_t) numChannels; ++c)
        {
            const auto filters = chainBanks (c);
            const auto sections = chainSections();

            for (size_t f = 0; f < filters.size(); ++f)
                filters[f]->storeSection (sections[f]->lane ((int) c));

            tapeSatEnvelope[c] = envelope[(int) c];
            tapeLowpassState[c] = lowpassState[(int) c];
        }
}

void HalQuorvelAudioProcessor::applyTapeCrosstalk (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto mixed = DepthTrimAndCrosstalk::withCrosstalk (FloatPair (left[i], right[i]), block, i);
        left[i] = mixed.first();
        right[i] = mixed.second();
    }
}
