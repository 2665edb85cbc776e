// The output side of each channel: output gain with the mode trim, the V3 texture stage and the
// output high-pass and low-pass.

#include "engine/dsp/IirSectionPair.h"
#include "engine/render/BlockSettings.h"
#include "engine/render/ChainCutFilters.h"
#include "engine/render/ChannelLoop.h"
#include "engine/render/DepthTrimAndCrosstalk.h"

namespace
{
using Block = HalQuorvelAudioProcessor::BlockSettings;

/** How far the texture's noise phase (2^32 steps to a noise row) moves on each sample: by
    texturePhaseStepPerSample, and by texturePhaseStepPerChannel more for each channel after the
    first, so the channels drift at rates of their own. */
constexpr int texturePhaseStepPerSample = 733, texturePhaseStepPerChannel = 131;
/** The share of the texture curve blended in per unit of the texture amount (0..5). */
constexpr float textureBlendPerAmount = 0.014f;
/** The texture curve's drive at a noise value of 0, and how far it moves per unit of noise (the
    noise reaches 1 at most). */
constexpr float textureDrive = 1.01f, textureDrivePerNoise = 0.006f;
/** The texture curve's bias per unit of noise. */
constexpr float textureBiasPerNoise = 0.0018f;

/** The depth, the trims, the crosstalk and the output gain in the output filters' loop: the
    recursions overlap. */
template <int numChannels>
void runDepthInFilterLoop (IIRFilterBank& depthShelf, const CutFilterPair& filters, float* const* channels,
                           const Block& block) noexcept
{
    struct FromChannels
    {
        DepthTrimAndCrosstalk::DepthTrimAndGain<numChannels> depth;
        float* const* channels;

        QUORVEL_ALWAYS_INLINE ChannelValue<numChannels> operator() (int i) noexcept
        {
            return depth (loadChannels<numChannels> (channels, i), i);
        }
    };

    const auto after = filters.run<numChannels> (
        channels, block.numSamples,
        FromChannels{DepthTrimAndCrosstalk::DepthTrimAndGain<numChannels>::take (depthShelf, block), channels});
    after.depth.store (depthShelf);
}
} // namespace

void HalQuorvelAudioProcessor::processOutputStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    const auto numChannels = block.numChannels;
    const auto filters = ChainCutFilters::output (*this, block);

    if (block.depthInOutputStage())
    {
        if (numChannels == 2)
            runDepthInFilterLoop<2> (depthShelf, filters, channels, block);
        else
            runDepthInFilterLoop<1> (depthShelf, filters, channels, block);

        return;
    }

    for (int c = 0; c < numChannels; ++c)
    {
        auto* samples = channels[c];

        if (!block.outputTrim.isRamp && !block.outputGain.isRamp)
        {
            const auto trim = block.outputTrim.value, gain = block.outputGain.value;

            for (int i = 0; i < block.numSamples; ++i)
                samples[i] = DepthTrimAndCrosstalk::withOutputTrimAndGain (samples[i], trim, gain);
        }
        else
        {
            for (int i = 0; i < block.numSamples; ++i)
                samples[i] = DepthTrimAndCrosstalk::withOutputTrimAndGain (samples[i], block.outputTrim.valueAt (i),
                                                                           block.outputGain.valueAt (i));
        }

        if (block.textureOn)
            processTextureStage (samples, c, block);
    }

    if (numChannels == 2)
        filters.run<2> (channels, block.numSamples, [channels] (int i) { return loadChannels<2> (channels, i); });
    else
        filters.run<1> (channels, block.numSamples, [channels] (int i) { return loadChannels<1> (channels, i); });
}

void HalQuorvelAudioProcessor::processTextureStage (float* samples, int channel, const BlockSettings& block)
{
    // A slowly drifting, slightly biased tanh normalised by its slope at the bias point, blended
    // in by at most 7 %. The phase runs on even at amount 0, so switching the amount up later
    // continues the drift where it would have been.
    auto& phase = texturePhase[(size_t) (channel & 1)];
    const auto step = (juce::uint32) (texturePhaseStepPerChannel * channel + texturePhaseStepPerSample);
    const auto blend = textureBlendPerAmount * block.textureAmount;

    forEachChunk (block.numSamples,
                  [&] (int start, int length)
                  {
                      auto* x = samples + start;
                      float drives[chunkLength], atBias[chunkLength], atSample[chunkLength];

                      for (int k = 0; k < length; ++k)
                      {
                          const auto noise = readTextureNoise (phase, step, channel);
                          const auto drive = textureDrive + textureDrivePerNoise * noise;
                          const auto bias = textureBiasPerNoise * noise;
                          drives[k] = drive;
                          atBias[k] = textureBiasArgument (drive, bias);
                          atSample[k] = textureSampleArgument (x[k], drive, bias);
                      }

                      // textureCurve: its two tanh values of the whole piece, then the curve from them.
                      VectorTanh::process (atBias, atBias, length);
                      VectorTanh::process (atSample, atSample, length);

                      for (int k = 0; k < length; ++k)
                          x[k] = textureCurveFrom (x[k], atBias[k], atSample[k], drives[k], blend);
                  });
}
