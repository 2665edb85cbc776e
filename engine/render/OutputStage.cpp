// The output side of each channel: output gain with the mode trim, the V3 texture stage and the
// output high-pass and low-pass.

#include "engine/dsp/IirSectionPair.h"
#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"
#include "engine/render/CutFilterPair.h"
#include "engine/render/DepthTrimAndCrosstalk.h"

void HalQuorvelAudioProcessor::processOutputStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    const auto numChannels = block.numChannels;
    const CutFilterPair filters{outputHighPass,      outputLowPass,     block.outputHpfFreq,  block.outputHpfOn,
                                block.outputLpfFreq, block.outputLpfOn, block.maxCutFrequency};

    const auto outputGainAt = [&] (auto x, int i)
    { return x * block.outputTrim.valueAt (i) * block.outputGain.valueAt (i); };

    if (block.depthInOutputStage)
    {
        // Depth shelf and saturation trim, the TAPE crosstalk and the output gain and trim, in
        // the filters' loop: the recursions overlap.
        if (numChannels == 2)
        {
            struct DepthTrimAndGain
            {
                IirSectionPair shelves;
                const BlockSettings& block;
                float* const* channels;

                FloatPair operator() (int i) noexcept
                {
                    using namespace DepthTrimAndCrosstalk;
                    const auto trim = block.satTrim.valueAt (i);
                    const auto x = shelvedAndTrimmed (shelves, FloatPair (channels[0][i], channels[1][i]), trim);
                    return withCrosstalk (x, block, i) * block.outputTrim.valueAt (i) * block.outputGain.valueAt (i);
                }
            };

            const auto after =
                filters.run<2> (channels, block.numSamples,
                                DepthTrimAndGain{IirSectionPair::of (depthShelf[0].section(), depthShelf[1].section()),
                                                 block, channels});

            for (int c = 0; c < 2; ++c)
                depthShelf[(size_t) c].storeSection (after.shelves.lane (c));
        }
        else
        {
            auto shelf = depthShelf[0].section();

            filters.run<1> (
                channels, block.numSamples,
                [&] (int i)
                {
                    return outputGainAt (
                        DepthTrimAndCrosstalk::shelvedAndTrimmed (shelf, channels[0][i], block.satTrim.valueAt (i)), i);
                });

            depthShelf[0].storeSection (shelf);
        }

        return;
    }

    for (int c = 0; c < numChannels; ++c)
    {
        auto* samples = channels[c];

        if (!block.outputTrim.isRamp && !block.outputGain.isRamp)
        {
            const auto trim = block.outputTrim.value, gain = block.outputGain.value;

            for (int i = 0; i < block.numSamples; ++i)
                samples[i] = samples[i] * trim * gain;
        }
        else
        {
            for (int i = 0; i < block.numSamples; ++i)
                samples[i] = outputGainAt (samples[i], i);
        }

        if (block.textureOn)
            processTextureStage (samples, c, block);
    }

    if (numChannels == 2)
        filters.run<2> (channels, block.numSamples,
                        [channels] (int i) { return FloatPair (channels[0][i], channels[1][i]); });
    else
        filters.run<1> (channels, block.numSamples, [channels] (int i) { return channels[0][i]; });
}

void HalQuorvelAudioProcessor::processTextureStage (float* samples, int channel, const BlockSettings& block)
{
    // A slowly drifting, slightly biased tanh normalised by its slope at the bias point, blended
    // in by at most 7 %. The phase runs on even at amount 0, so switching the amount up later
    // continues the drift where it would have been.
    auto& phase = texturePhase[(size_t) (channel & 1)];
    const auto step = (juce::uint32) (131 * channel + 733);
    const auto blend = 0.014f * block.textureAmount;

    forEachChunk (block.numSamples,
                  [&] (int start, int length)
                  {
                      auto* x = samples + start;
                      float drives[chunkLength], atBias[chunkLength], atSample[chunkLength];

                      for (int k = 0; k < length; ++k)
                      {
                          const auto noise = readTextureNoise (phase, step, channel);
                          const auto drive = 1.01f + 0.006f * noise;
                          const auto bias = 0.0018f * noise;
                          drives[k] = drive;
                          atBias[k] = drive * bias;
                          atSample[k] = (x[k] + bias) * drive;
                      }

                      VectorTanh::process (atBias, atBias, length);
                      VectorTanh::process (atSample, atSample, length);

                      for (int k = 0; k < length; ++k)
                          x[k] = textureCurveFrom (x[k], atBias[k], atSample[k], drives[k], blend);
                  });
}
