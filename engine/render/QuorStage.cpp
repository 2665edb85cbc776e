// QUOR: a quartic polynomial into tanh on the signal clamped to +-1, blended in by the amount.
// The dry share keeps the unclamped signal.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

namespace
{
constexpr float quorMakeUpGain = 1.1220185f; // +1 dB
}

void HalQuorvelAudioProcessor::processQuorStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    for (int c = 0; c < block.numChannels; ++c)
        processQuorChannel (buffer.getWritePointer (c), block);
}

void HalQuorvelAudioProcessor::processQuorChannel (float* samples, const BlockSettings& block)
{
    forEachChunk (block.numSamples,
                  [&] (int start, int length)
                  {
                      auto* x = samples + start;
                      float curve[chunkLength];

                      // quarticTanhCurve: its argument over the piece, then its tanh at once.

                      for (int k = 0; k < length; ++k)
                          curve[k] = quarticTanhArgument (quorCurveDrive (block.quorDrive.valueAt (start + k)) *
                                                          juce::jlimit (-1.0f, 1.0f, x[k]));

                      VectorTanh::process (curve, curve, length);

                      for (int k = 0; k < length; ++k)
                      {
                          const auto i = start + k;
                          const auto m = block.quorMix.valueAt (i);
                          x[k] = curve[k] * quorMakeUpGain * block.quorMakeUp.valueAt (i) * m + (1.0f - m) * x[k];
                      }
                  });
}
