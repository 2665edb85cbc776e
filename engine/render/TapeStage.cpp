// TAPE: a level detector over the summed channels that compresses gently, then emphasis, a
// saturating high band, a colour chain of shelves and peaks and a level-dependent low-pass.
// The detector runs on every sample of every block so that it is settled when the stage comes
// in; the rest runs only while the stage's hold lasts. Also the per-block drift step (the stereo
// crosstalk runs with the depth shelf, DepthStage.cpp).
//
// A block takes one of three paths: the stage out (only the detector moves), the stage fading out
// after its hold (the detector and the compression), or the stage running (every step, in short
// pieces). The detector and, while the stage runs, the colour chain are taken from the processor
// at the block's start and stored back once at its end.

#include "engine/dsp/FloatPairMath.h"
#include "engine/dsp/IirSectionPair.h"
#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"
#include "engine/render/TapeDetector.h"

#include <array>
#include <cmath>

namespace
{
using Block = HalQuorvelAudioProcessor::BlockSettings;

constexpr float driftStepSize = 0.0025f;

/** The stage's per-sample values that follow the amount and the QUORTER weight (and the
    block's drift). */
struct TapeStageValues
{
    // No initialisers: a piece holds a chunk's worth of these, filled only while the values ramp.
    float saturation, saturationPow, blend, makeUp;
    /** The saturation's gain, and the share of the extra cubic on the high band. */
    float saturationGain, highBandCubic;

    /** The stage's make-up gain in dB at full amount, taken off in proportion to it. */
    static constexpr float makeUpDbAtFull = 6.5f;
    /** How much harder the QUORTER weight drives the saturation and the blend, per unit of
        weight. */
    static constexpr float quorterDrivePerWeight = 0.15f;
    /** The saturation's limit; the blend's limit and its share per unit of the amount's drive. */
    static constexpr float maxSaturation = 1.2f, maxBlend = 1.2f, blendPerDrive = 1.2f;
    /** The high band's extra cubic: its share per unit of saturation, how much the drift (-1..1)
        moves that share, per unit of drift, and its limit. */
    static constexpr float highBandCubicPerSaturation = 0.1f, highBandCubicPerDrift = 0.002f, maxHighBandCubic = 0.15f;

    static TapeStageValues make (float drive, float amount, float quorterWeight, float drift) noexcept
    {
        const auto f = 1.0f + quorterDrivePerWeight * quorterWeight;
        TapeStageValues values;
        values.saturation = juce::jlimit (0.0f, maxSaturation, f * drive);
        values.saturationPow = values.saturation * std::sqrt (values.saturation); // s^1.5, s >= 0
        values.blend = juce::jlimit (0.0f, maxBlend, blendPerDrive * f * tapeDriveFor (amount));
        values.makeUp = decibelsToGain (-makeUpDbAtFull * amount);
        values.saturationGain = tapeCurveDrive (values.saturation);
        values.highBandCubic =
            juce::jlimit (0.0f, maxHighBandCubic,
                          highBandCubicPerSaturation * values.saturation * (1.0f + highBandCubicPerDrift * drift));
        return values;
    }
};

/** What every step reads and none changes: the block, its channels, and what the block's drive
    and drift give. */
struct TapeBlock
{
    const Block& block;
    float* channels[2];
    int numChannels;
    float drift, maxMakeUpDb, cubicAmount;
    /** Whether the stage runs with values that change within the block (while the amount or the
        QUORTER weight ramps); while it runs with values that do not, constantValues holds them. */
    bool valuesRamp;
    TapeStageValues constantValues{};
    /** The block's amount and the stage's weight, held here so that no store to a sample can
        change them for the compiler. */
    const SmoothedBlock tapeMix, effectiveTape;
    /** Whether constantModeAmount holds modeAmountAt's value for the whole block: while none of
        the mode weights ramps. (A block only takes these values while the stage runs or fades
        out.) */
    bool modeAmountStands = false;
    float constantModeAmount = 0.0f;

    TapeBlock (juce::AudioBuffer<float>& buffer, const Block& b, float blockDrift) noexcept :
        block (b), channels{buffer.getWritePointer (0), b.numChannels > 1 ? buffer.getWritePointer (1) : nullptr},
        numChannels (b.numChannels), drift (blockDrift), maxMakeUpDb (TapeDetector::maxMakeUpDbFor (b.tapeDrive)),
        cubicAmount (TapeDetector::cubicAmountFor (b.tapeDrive)),
        valuesRamp (b.tapeRuns && (b.tapeMix.isRamp || b.quorterWeight.isRamp)), tapeMix (b.tapeMix),
        effectiveTape (b.effectiveTape)
    {
        if (b.tapeRuns && !valuesRamp)
            constantValues = valuesAt (0);

        modeAmountStands = !(b.quorWeight.isRamp || b.quorterWeight.isRamp || b.cleanWeight.isRamp);

        if (modeAmountStands)
            constantModeAmount = weightedModeAmountAt (0);
    }

    /** The stage values at sample i, worked out. */
    TapeStageValues valuesAt (int i) const noexcept
    {
        return TapeStageValues::make (block.tapeDrive, block.tapeMix.valueAt (i), block.quorterWeight.valueAt (i),
                                      drift);
    }

    /** How much of the compression the mode weights let through at sample i. */
    float modeAmountAt (int i) const noexcept
    {
        return modeAmountStands ? constantModeAmount : weightedModeAmountAt (i);
    }

    /** modeAmountAt's value, worked out. */
    float weightedModeAmountAt (int i) const noexcept { return TapeDetector::modeAmountAt (block, i); }

    /** The detector's input at sample i. */
    float meanAt (int i) const noexcept { return TapeDetector::meanOf (channels, numChannels, i); }
};

/** One piece of the block (at most chunkLength samples) on its way through the steps. Each
    buffer holds the piece's channels interleaved, one lane pair per sample; with one channel,
    lane 1 runs on zeros and its results are dropped. */
struct TapePiece
{
    int start = 0, length = 0;
    /** Compressed: written by compress, read by emphasise and finish. With one channel,
        compress writes lane 1's zeros too, so no buffer of a piece needs clearing first. */
    float pre[2 * chunkLength];
    /** Written by emphasise, read by saturate and colour. */
    float emphasised[2 * chunkLength];
    /** Written by saturate, read by colour. */
    float saturated[2 * chunkLength];
    /** Only while the values ramp: written by compress, read by saturate, colour and finish. */
    TapeStageValues values[chunkLength];

    /** Piece index of a block cut into pieces of pieceLength samples (at most chunkLength). */
    void startAt (int index, int numSamples, int pieceLength = chunkLength) noexcept
    {
        start = index * pieceLength;
        length = juce::jmin (pieceLength, numSamples - start);
    }

    const TapeStageValues& valuesAt (const TapeBlock& tape, int k) const noexcept
    {
        return tape.valuesRamp ? values[k] : tape.constantValues;
    }
};

/** The colour chain and its followers for the block, both channels in the lanes of pair sections
    (a single channel runs in lane 0), taken from the processor; store() hands them back. */
struct TapeChain
{
    IirSectionPair preEmphasis, highPass, deEmphasis, shelf4k, midPeak, shelf10k, lowPeak, headBump;
    /** The high band's follower, and the level-dependent low-pass. */
    FloatPair envelope, lowpassState;
    const FloatPair attackPole, releasePole;
    const HalQuorvelAudioProcessor& processor;

    TapeChain (HalQuorvelAudioProcessor& p, int numChannels) noexcept :
        envelope (p.tapeSatEnvelope[0], numChannels > 1 ? p.tapeSatEnvelope[1] : 0.0f),
        lowpassState (p.tapeLowpassState[0], numChannels > 1 ? p.tapeLowpassState[1] : 0.0f),
        attackPole (p.tapeEnvelopeAttackPole), releasePole (p.tapeEnvelopeReleasePole), processor (p)
    {
        const auto left = banks (p, 0);
        const auto held = sections();

        for (size_t f = 0; f < held.size(); ++f)
            *held[f] = IirSectionPair::of (left[f]->section(),
                                           numChannels > 1 ? banks (p, 1)[f]->section() : IirFilter::Section{});
    }

    /** Takes over the filter states and the followers of a copy that ran a block. */
    void takeStateOf (const TapeChain& copy) noexcept
    {
        preEmphasis = copy.preEmphasis;
        highPass = copy.highPass;
        deEmphasis = copy.deEmphasis;
        shelf4k = copy.shelf4k;
        midPeak = copy.midPeak;
        shelf10k = copy.shelf10k;
        lowPeak = copy.lowPeak;
        headBump = copy.headBump;
        envelope = copy.envelope;
        lowpassState = copy.lowpassState;
    }

    void store (HalQuorvelAudioProcessor& p, int numChannels) noexcept
    {
        const auto held = sections();

        for (size_t c = 0; c < (size_t) numChannels; ++c)
        {
            const auto filters = banks (p, c);

            for (size_t f = 0; f < filters.size(); ++f)
                filters[f]->storeSection (held[f]->lane ((int) c));

            p.tapeSatEnvelope[c] = envelope[(int) c];
            p.tapeLowpassState[c] = lowpassState[(int) c];
        }
    }

private:
    static std::array<IirFilter*, 8> banks (HalQuorvelAudioProcessor& p, size_t c) noexcept
    {
        return {&p.tapePreEmphasis[c], &p.tapeHighPass[c], &p.tapeDeEmphasis[c], &p.tapeShelf4k[c],
                &p.tapeMidPeak[c],     &p.tapeShelf10k[c], &p.tapeLowPeak[c],    &p.tapeHeadBump[c]};
    }

    std::array<IirSectionPair*, 8> sections() noexcept
    {
        return {&preEmphasis, &highPass, &deEmphasis, &shelf4k, &midPeak, &shelf10k, &lowPeak, &headBump};
    }
};

// The steps of a piece, in the order a sample goes through them: A follow, B compress,
// C emphasise, D saturate, E colour and finish.

/** A: the detector's envelope at sample k of a piece, kept for the compression. */
QUORVEL_ALWAYS_INLINE inline void follow (TapeDetector& detector, const TapeBlock& tape, int start, int k,
                                          float* envelopes) noexcept
{
    const auto i = start + k;
    detector.follow (detector.highPassed (tape.meanAt (i)), i);
    envelopes[k] = detector.envelope;
}

/** B: the reduction at each of the piece's envelopes, and the compression of the piece into
    piece.pre (and, while the values ramp, the piece's values). */
QUORVEL_ALWAYS_INLINE inline void compress (TapeDetector& detector, const TapeBlock& tape, const float* envelopes,
                                            TapePiece& piece) noexcept
{
    const auto start = piece.start, length = piece.length;
    float reductions[chunkLength + 1]{};

    for (int k = 0; k < length; ++k)
    {
        const auto i = start + k;

        if (tape.valuesRamp)
            piece.values[k] = tape.valuesAt (i);

        reductions[k] = detector.reductionAt (envelopes[k], i);
    }

    reductions[length] = reductions[length - 1];

    // Two samples at a time, one per lane; an odd last sample runs in both.
    for (int k = 0; k < length; k += 2)
    {
        const auto i = start + k;
        const auto next = k + 1 < length ? i + 1 : i;
        const auto gain = TapeDetector::gainFor (FloatPair::load (reductions + k), tape.maxMakeUpDb);
        const auto e = FloatPair (tape.effectiveTape.valueAt (i), tape.effectiveTape.valueAt (next));
        const auto modeAmount = FloatPair (tape.modeAmountAt (i), tape.modeAmountAt (next));

        for (int ch = 0; ch < tape.numChannels; ++ch)
        {
            const auto x = FloatPair (tape.channels[ch][i], tape.channels[ch][next]);
            const auto pre = TapeDetector::compress (x, gain, modeAmount, e, tape.cubicAmount);
            piece.pre[2 * k + ch] = pre[0];

            if (next != i)
                piece.pre[2 * k + 2 + ch] = pre[1];
        }

        if (tape.numChannels == 1)
        {
            piece.pre[2 * k + 1] = 0.0f;

            if (next != i)
                piece.pre[2 * k + 3] = 0.0f;
        }
    }

    detector.reductionDb = reductions[length - 1];
}

/** C: the pre-emphasis at sample k of a piece. */
QUORVEL_ALWAYS_INLINE inline void emphasise (IirSectionPair& preEmphasis, TapePiece& piece, int k) noexcept
{
    preEmphasis.process (FloatPair::load (piece.pre + 2 * k)).store (piece.emphasised + 2 * k);
}

/** The gentle cubic on peaks: x - peakCubicTerm x^3 where |x| exceeds peakCubicAbove (full
    scale 1). */
constexpr float peakCubicTerm = 0.006f, peakCubicAbove = 0.25f;
/** The offset the drift (-1..1) adds to the saturation's argument, per unit of drift. */
constexpr float saturationBiasPerDrift = 0.0005f;

/** D: a gentle cubic on peaks, then asymmetricTanh: its argument (positive values as they are,
    negative ones by 0.8), and its tanh, taken for the whole piece together. */
QUORVEL_ALWAYS_INLINE inline void saturate (const TapeBlock& tape, TapePiece& piece) noexcept
{
    auto* out = piece.saturated;

    for (int k = 0; k < piece.length; ++k)
    {
        const auto p = FloatPair::load (piece.emphasised + 2 * k);
        const auto bent = p - peakCubicTerm * p * p * p;
        const auto cl = ifGreater (abs (p), FloatPair (peakCubicAbove), bent, p);
        const auto x = piece.valuesAt (tape, k).saturationGain * cl + saturationBiasPerDrift * tape.drift;
        asymmetricTanhArgument (x).store (out + 2 * k);
    }

    VectorTanh::process (out, out, 2 * piece.length);
}

/** What colour hands to finish for each sample of a piece, lanes interleaved. */
struct HalfColoured
{
    float colour[2 * chunkLength], lowpassAmounts[2 * chunkLength], cutoffs[2 * chunkLength];
};

/** The high band's cubic: h - highBandCubicTerm h^3, blended in by the values' highBandCubic. */
constexpr float highBandCubicTerm = 0.04f;
/** The level-dependent low-pass: it starts to close once the high band's envelope passes
    lowpassEnvelopeFrom (full scale 1), by lowpassAmountPerEnvelope per unit of envelope above it
    and of saturation^1.5, up to maxLowpassAmount. */
constexpr float lowpassEnvelopeFrom = 0.3f, lowpassAmountPerEnvelope = 0.3f, maxLowpassAmount = 0.08f;

/** E, first part: the saturated high band, its follower and the first half of the colour chain
    at sample k of a piece. The chain runs in two loops, each short enough for several samples'
    filter steps to be under way at once. */
QUORVEL_ALWAYS_INLINE inline void colour (TapeChain& chain, const TapeBlock& tape, const TapePiece& piece, int k,
                                          HalfColoured& out) noexcept
{
    const auto& v = piece.valuesAt (tape, k);
    const auto p = FloatPair::load (piece.emphasised + 2 * k);
    const auto w = FloatPair::load (piece.saturated + 2 * k);

    // The band above 700 Hz gets a little more cubic.
    const auto h = chain.highPass.process (w);
    const auto a = v.highBandCubic;
    const auto w2 = a * (h - highBandCubicTerm * h * h * h) + (1.0f - a) * h + (w - h);

    // High-band follower, which closes the low-pass as the stage is driven.
    const auto magnitude = abs (w2);
    const auto pole = ifGreater (magnitude, chain.envelope, chain.attackPole, chain.releasePole);
    chain.envelope = chain.envelope + (1.0f - pole) * (magnitude - chain.envelope);

    const auto lp =
        ifGreater (chain.envelope, FloatPair (lowpassEnvelopeFrom),
                   limit (0.0f, maxLowpassAmount,
                          (chain.envelope - lowpassEnvelopeFrom) * lowpassAmountPerEnvelope * v.saturationPow),
                   FloatPair (0.0f));
    const auto position = lp * chain.processor.tapeTableScale;
    FloatPair lower, upper, index;

    for (int c = 0; c < 2; ++c)
    {
        const auto j = juce::jlimit (0, 255, (int) position[c]);
        lower.setLane (c, chain.processor.tapeCutoffTable[(size_t) j]);
        upper.setLane (c, chain.processor.tapeCutoffTable[(size_t) j + 1]);
        index.setLane (c, (float) j);
    }

    const auto kLowpass = lower + (position - index) * (upper - lower);

    // Colour chain, its first half.
    auto coloured = (1.0f - v.blend) * p + v.blend * w2;
    coloured = chain.deEmphasis.process (coloured);
    coloured = chain.shelf4k.process (coloured);
    chain.midPeak.process (coloured).store (out.colour + 2 * k);
    lp.store (out.lowpassAmounts + 2 * k);
    kLowpass.store (out.cutoffs + 2 * k);
}

/** E, second part: the rest of the colour chain and the level-dependent low-pass at sample k of
    a piece, into the channels. */
QUORVEL_ALWAYS_INLINE inline void finish (TapeChain& chain, const TapeBlock& tape, const TapePiece& piece,
                                          const HalfColoured& in, int k) noexcept
{
    const auto i = piece.start + k;
    const auto& v = piece.valuesAt (tape, k);
    const auto pre = FloatPair::load (piece.pre + 2 * k);
    const auto lp = FloatPair::load (in.lowpassAmounts + 2 * k);
    const auto kLowpass = FloatPair::load (in.cutoffs + 2 * k);

    const auto coloured = chain.shelf10k.process (FloatPair::load (in.colour + 2 * k));
    const auto lo = chain.lowPeak.process (coloured);
    const auto col = lo + tape.tapeMix.valueAt (i) * (chain.headBump.process (lo) - lo);

    chain.lowpassState = chain.lowpassState + kLowpass * (col - chain.lowpassState);
    const auto out = ((1.0f - lp) * col + lp * chain.lowpassState) * v.makeUp;
    const auto result = pre + tape.effectiveTape.valueAt (i) * (out - pre);

    tape.channels[0][i] = result[0];

    if (tape.numChannels > 1)
        tape.channels[1][i] = result[1];
}

int numPiecesOf (const TapeBlock& tape, int pieceLength = chunkLength) noexcept
{
    return (tape.block.numSamples + pieceLength - 1) / pieceLength;
}

/** The length of the running stage's pieces: chunkLength, except in a block of at most two
    chunks; there half the block, rounded up to a multiple of 8 samples (a piece's tanh values,
    16 per 8 samples, then fill whole vectors). So a short block still has two pieces, and the
    overlapping rounds below have something to overlap. */
int runningPieceLength (int numSamples) noexcept
{
    const auto half = (numSamples / 2 + 7) / 8 * 8;
    return juce::jlimit (8, chunkLength, half);
}

/** The stage running: every step, piece by piece. Filter recursions and calls never share a
    loop, so the filters stay in registers. The pieces overlap: one loop runs the first half of E
    of a piece, C of the next and A of the one after, so that the short recursions of A and C run
    in the shadow of E's long sample body; the second half of E, B and D follow it. So three
    pieces are under way at once, each in its own TapePiece from the round that starts it (A and
    B) to the round two later (E). */
void runStage (TapeDetector& heldDetector, TapeChain& heldChain, const TapeBlock& heldTape) noexcept
{
    // The steps work on copies that no pointer reaches, so that the compiler may keep their
    // filter states in registers rather than in memory that a sample's store could change.
    auto detector = heldDetector;
    auto chain = heldChain;
    const auto tape = heldTape;
    const auto pieceLength = runningPieceLength (tape.block.numSamples);
    const auto numPieces = numPiecesOf (tape, pieceLength);
    TapePiece pieces[3];
    float envelopes[chunkLength];
    HalfColoured halfColoured;

    for (int round = 0; round < numPieces + 2; ++round)
    {
        // A and B of piece round, C and D of the piece before, E of the one before that; a piece
        // outside the block has nothing to do.
        const auto inBlock = [numPieces] (int index) { return index >= 0 && index < numPieces; };
        auto* following = inBlock (round) ? &pieces[round % 3] : nullptr;
        auto* emphasising = inBlock (round - 1) ? &pieces[(round - 1) % 3] : nullptr;
        const auto* colouring = inBlock (round - 2) ? &pieces[(round - 2) % 3] : nullptr;

        if (following != nullptr)
            following->startAt (round, tape.block.numSamples, pieceLength);

        // Only the block's last piece can be short, so all three run together up to the
        // shortest length that is not zero.
        const auto colourLength = colouring != nullptr ? colouring->length : 0;
        const auto emphasisLength = emphasising != nullptr ? emphasising->length : 0;
        const auto followLength = following != nullptr ? following->length : 0;
        const auto start = round * pieceLength;
        int k = 0;

        if (colourLength > 0 && emphasisLength > 0 && followLength > 0)
            for (; k < followLength; ++k)
            {
                colour (chain, tape, *colouring, k, halfColoured);
                emphasise (chain.preEmphasis, *emphasising, k);
                follow (detector, tape, start, k, envelopes);
            }

        for (; k < juce::jmax (colourLength, emphasisLength, followLength); ++k)
        {
            if (k < colourLength)
                colour (chain, tape, *colouring, k, halfColoured);

            if (k < emphasisLength)
                emphasise (chain.preEmphasis, *emphasising, k);

            if (k < followLength)
                follow (detector, tape, start, k, envelopes);
        }

        for (k = 0; k < colourLength; ++k)
            finish (chain, tape, *colouring, halfColoured, k);

        if (followLength > 0)
            compress (detector, tape, envelopes, *following);

        if (emphasisLength > 0)
            saturate (tape, *emphasising);
    }

    heldChain.takeStateOf (chain);
    heldDetector.highPass = detector.highPass;
    heldDetector.envelope = detector.envelope;
    heldDetector.reductionDb = detector.reductionDb;
}

/** The stage fading out after its hold: the detector and the compression, into the channels. */
void runFadeOut (TapeDetector& detector, const TapeBlock& tape) noexcept
{
    TapePiece piece;
    float envelopes[chunkLength];

    for (int index = 0; index < numPiecesOf (tape); ++index)
    {
        piece.startAt (index, tape.block.numSamples);

        for (int k = 0; k < piece.length; ++k)
            follow (detector, tape, piece.start, k, envelopes);

        compress (detector, tape, envelopes, piece);

        for (int ch = 0; ch < tape.numChannels; ++ch)
            for (int k = 0; k < piece.length; ++k)
                tape.channels[ch][piece.start + k] = piece.pre[2 * k + ch];
    }
}

/** The stage out: only the detector moves, and the samples pass (IdleTapeDetector). */
template <int numChannels>
void runDetectorOnly (IdleTapeDetector& idle, float* const* channels, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        storeChannels<numChannels> (channels, i, idle (loadChannels<numChannels> (channels, i), i));

    idle.finish (numSamples);
}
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
    if (block.tapeIsOut())
    {
        IdleTapeDetector idle (*this, block);
        auto* const* channels = buffer.getArrayOfWritePointers();

        if (block.numChannels == 2)
            runDetectorOnly<2> (idle, channels, block.numSamples);
        else
            runDetectorOnly<1> (idle, channels, block.numSamples);

        return;
    }

    const TapeBlock tape (buffer, block, driftSmoothed);
    TapeDetector detector (*this, block.tapeMix);

    if (block.tapeRuns)
    {
        TapeChain chain (*this, block.numChannels);
        runStage (detector, chain, tape);
        chain.store (*this, block.numChannels);
    }
    else
    {
        runFadeOut (detector, tape);
    }

    detector.store();
}
