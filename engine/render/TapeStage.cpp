// TAPE: a level detector over the summed channels that compresses gently, then emphasis, a
// saturating high band, a colour chain of shelves and peaks and a level-dependent low-pass.
// The detector runs on every sample of every block so that it is settled when the stage comes
// in; the rest runs only while the stage's hold lasts. Also the per-block drift step and the
// stereo crosstalk.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"
#include "engine/render/TapeDetector.h"

#include <cmath>

namespace
{
constexpr float driftStepSize = 0.0025f;

/** The stage's per-sample values that follow the amount and the QUORTER weight. */
struct TapeStageValues
{
    float saturation = 0.0f, saturationPow = 0.0f, blend = 0.0f, makeUp = 1.0f;

    static TapeStageValues make (float drive, float amount, float quorterWeight) noexcept
    {
        const auto f = 1.0f + 0.15f * quorterWeight;
        TapeStageValues values;
        values.saturation = juce::jlimit (0.0f, 1.2f, f * drive);
        values.saturationPow = std::pow (values.saturation, 1.5f);
        values.blend = juce::jlimit (0.0f, 1.2f, 1.2f * f * juce::jlimit (0.0f, 1.0f, 1.6f * driveCurve (amount)));
        values.makeUp = decibelsToGain (-6.5f * amount);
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
        values = TapeStageValues::make (drive, block.tapeMix.value, block.quorterWeight.value);

    TapeDetector detector (*this, block.tapeMix);
    auto reductionDb = tapeGainReductionDb;

    auto stepDetector = [&] (int i)
    { reductionDb = detector.step (TapeDetector::meanOf (channels, numChannels, i), i); };

    // Half of the reduction is made up again, at most 2 d dB.
    auto detectorGain = [&]
    {
        // No reduction is a gain of exactly 1 (both table entries are 1).
        if (reductionDb == 0.0f)
            return 1.0f;

        return decibelsToGain (-reductionDb) * decibelsToGain (juce::jmin (maxMakeUpDb, reductionDb / 2.0f));
    };

    auto compress = [&] (float x, float gain, float modeAmount, float e)
    {
        const auto gx = gain * x;
        return x + modeAmount * e * (gx - cubicAmount * gx * gx * gx - x);
    };

    auto modeAmountAt = [&] (int i)
    {
        return 0.4f * block.quorWeight.valueAt (i) + 0.7f * block.quorterWeight.valueAt (i) +
               0.23f * block.cleanWeight.valueAt (i);
    };

    // The high-passed magnitudes of a piece's channel mean, the envelope's input; apart from the
    // envelope's recursion so that none of its branches holds up the filter's.
    float levels[chunkLength];
    const auto takeLevels = [&] (int start, int length)
    {
        for (int k = 0; k < length; ++k)
            levels[k] = detector.highPassed (TapeDetector::meanOf (channels, numChannels, start + k));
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
                    stepDetector (i);

                    for (int ch = 0; ch < numChannels; ++ch)
                        if (!(std::abs (channels[ch][i]) < 1.0e12f))
                            channels[ch][i] = compress (channels[ch][i], detectorGain(), modeAmountAt (i), 0.0f);
                }
            });

        if (block.numSamples > 0)
            detector.reductionDb = detector.reductionAt (detector.envelope, block.numSamples - 1);

        detector.store();
        return;
    }

    // The colour chain of each channel, held in registers for the block.
    struct ChannelChain
    {
        IirFilter::Section preEmphasis, highPass, deEmphasis, shelf4k, midPeak, shelf10k, lowPeak, headBump;
    };

    ChannelChain chains[2];
    const auto chainBanks = [this] (size_t c)
    {
        return std::array<IirFilter*, 8>{&tapePreEmphasis[c], &tapeHighPass[c], &tapeDeEmphasis[c], &tapeShelf4k[c],
                                         &tapeMidPeak[c],     &tapeShelf10k[c], &tapeLowPeak[c],    &tapeHeadBump[c]};
    };
    const auto chainSections = [] (ChannelChain& chain)
    {
        return std::array<IirFilter::Section*, 8>{&chain.preEmphasis, &chain.highPass, &chain.deEmphasis,
                                                  &chain.shelf4k,     &chain.midPeak,  &chain.shelf10k,
                                                  &chain.lowPeak,     &chain.headBump};
    };

    if (block.tapeRuns)
        for (size_t c = 0; c < (size_t) numChannels; ++c)
        {
            const auto filters = chainBanks (c);
            const auto sections = chainSections (chains[c]);

            for (size_t f = 0; f < filters.size(); ++f)
                *sections[f] = filters[f]->section();
        }

    // The block in short pieces, each in four loops: the detector and the compression; the
    // pre-emphasis; the saturation, its tanh values taken together; and the rest of the chain.
    // Filter recursions and calls never share a loop, so the filters stay in registers.
    float pres[2][chunkLength], emphasised[2][chunkLength], saturated[2][chunkLength];
    TapeStageValues valuesOfPiece[chunkLength];
    const auto valuesAt = [&] (int k) -> const TapeStageValues& { return constantValues ? values : valuesOfPiece[k]; };

    forEachChunk (
        block.numSamples,
        [&] (int start, int length)
        {
            takeLevels (start, length);
            float envelopesOfPiece[chunkLength];

            for (int k = 0; k < length; ++k)
            {
                detector.follow (levels[k], start + k);
                envelopesOfPiece[k] = detector.envelope;
            }

            for (int k = 0; k < length; ++k)
            {
                const auto i = start + k;

                if (block.tapeRuns && !constantValues)
                    valuesOfPiece[k] =
                        TapeStageValues::make (drive, block.tapeMix.valueAt (i), block.quorterWeight.valueAt (i));

                reductionDb = detector.reductionAt (envelopesOfPiece[k], i);
                const auto gain = detectorGain();
                const auto e = block.effectiveTape.valueAt (i);
                const auto modeAmount = modeAmountAt (i);

                for (int ch = 0; ch < numChannels; ++ch)
                {
                    const auto pre = compress (channels[ch][i], gain, modeAmount, e);

                    if (block.tapeRuns)
                        pres[ch][k] = pre;
                    else
                        channels[ch][i] = pre;
                }
            }

            detector.reductionDb = reductionDb;

            if (!block.tapeRuns)
                return;

            forEachSampleAndChannel (numChannels, length,
                                     [&] (int ch, int k)
                                     { emphasised[ch][k] = chains[ch].preEmphasis.process (pres[ch][k]); });

            // A gentle cubic on peaks, then the asymmetric saturation.
            for (int ch = 0; ch < numChannels; ++ch)
            {
                for (int k = 0; k < length; ++k)
                {
                    const auto p = emphasised[ch][k];
                    const auto bent = p - 0.006f * p * p * p;
                    const auto cl = std::abs (p) > 0.25f ? bent : p;
                    saturated[ch][k] =
                        asymmetricTanhArgument ((4.0f * valuesAt (k).saturation + 1.0f) * cl + 0.0005f * drift);
                }

                VectorTanh::process (saturated[ch], saturated[ch], length);
            }

            float envelopes[2] = {tapeSatEnvelope[0], numChannels > 1 ? tapeSatEnvelope[1] : 0.0f};
            float lowpassStates[2] = {tapeLowpassState[0], numChannels > 1 ? tapeLowpassState[1] : 0.0f};

            forEachSampleAndChannel (
                numChannels, length,
                [&] (int ch, int k)
                {
                    const auto i = start + k;
                    const auto& v = valuesAt (k);
                    auto& chain = chains[ch];
                    const auto sat = v.saturation;
                    const auto p = emphasised[ch][k];
                    const auto w = saturated[ch][k];
                    const auto pre = pres[ch][k];

                    // The band above 700 Hz gets a little more cubic.
                    const auto h = chain.highPass.process (w);
                    const auto a = juce::jlimit (0.0f, 0.15f, 0.1f * sat * (1.0f + 0.002f * drift));
                    const auto w2 = a * (h - 0.04f * h * h * h) + (1.0f - a) * h + (w - h);

                    // High-band follower, which closes the low-pass as the stage is driven.
                    auto& envelope = envelopes[ch];
                    const auto magnitude = std::abs (w2);
                    const auto pole = magnitude > envelope ? tapeEnvelopeAttackPole : tapeEnvelopeReleasePole;
                    envelope = envelope + (1.0f - pole) * (magnitude - envelope);

                    const auto lp =
                        envelope > 0.3f ? juce::jlimit (0.0f, 0.08f, (envelope - 0.3f) * 0.3f * v.saturationPow) : 0.0f;
                    const auto position = lp * tapeTableScale;
                    const auto j = juce::jlimit (0, 255, (int) position);
                    const auto kLowpass =
                        tapeCutoffTable[(size_t) j] +
                        (position - (float) j) * (tapeCutoffTable[(size_t) j + 1] - tapeCutoffTable[(size_t) j]);

                    // Colour chain.
                    auto colour = (1.0f - v.blend) * p + v.blend * w2;
                    colour = chain.deEmphasis.process (colour);
                    colour = chain.shelf4k.process (colour);
                    colour = chain.midPeak.process (colour);
                    colour = chain.shelf10k.process (colour);
                    const auto lo = chain.lowPeak.process (colour);
                    const auto col = lo + block.tapeMix.valueAt (i) * (chain.headBump.process (lo) - lo);

                    auto& state = lowpassStates[ch];
                    state = state + kLowpass * (col - state);
                    const auto out = ((1.0f - lp) * col + lp * state) * v.makeUp;

                    channels[ch][i] = pre + block.effectiveTape.valueAt (i) * (out - pre);
                });

            for (int ch = 0; ch < numChannels; ++ch)
            {
                tapeSatEnvelope[(size_t) ch] = envelopes[ch];
                tapeLowpassState[(size_t) ch] = lowpassStates[ch];
            }
        });

    detector.store();

    if (block.tapeRuns)
        for (size_t c = 0; c < (size_t) numChannels; ++c)
        {
            const auto filters = chainBanks (c);
            const auto sections = chainSections (chains[c]);

            for (size_t f = 0; f < filters.size(); ++f)
                filters[f]->storeSection (*sections[f]);
        }
}

void HalQuorvelAudioProcessor::applyTapeCrosstalk (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto t = BlockSettings::tapeCrosstalkAmount * block.effectiveTape.valueAt (i);
        const auto l = left[i];
        const auto r = right[i];
        left[i] = l + t * r;
        right[i] = r + t * l;
    }
}
