// FET: a fast compressor driven 20 dB hot into a tanh, blended in by its amount. CLEAN mode uses
// a gentler form with a gain computed every 32 samples and smoothed; QUOR and QUORTER follow the
// level on every sample.

#include "engine/dsp/Log10.h"
#include "engine/dsp/PowerOfTen.h"
#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

#include <cmath>

namespace
{
constexpr float fetHotGain = 10.0f;         // the stage works 20 dB hot
constexpr float fetMakeUpGain = 1.4125376f; // +3 dB
constexpr float fetThresholdDb = -20.0f;
constexpr float fetRatio = 0.25f; // 4:1 above the threshold
constexpr float levelFloorDb = -100.0f;
constexpr int cleanGainInterval = 32;
/** The drive of the stage's tanh; its output is divided by it again. */
constexpr float fetCurveDrive = 1.1f;
/** How much harder the QUORTER weight drives the character forms, per unit of weight. */
constexpr float fetQuorterDrivePerWeight = 0.15f;
/** The bias the QUORTER weight adds to the CLEAN form's curve argument during a mode glide, per
    unit of weight. */
constexpr float fetQuorterBiasPerWeight = 0.003f;
/** A gain change in dB at or below this mutes (a gain of 0). */
constexpr float fetMutingReductionDb = -100.0f;
/** The power of ten of a gain per dB of it. */
constexpr float gainExponentPerDb = 0.05f;

float levelDb (float envelope) noexcept
{
    const auto sum = envelope + 1.0e-12f;
    return sum > 0.0f ? juce::jmax (levelFloorDb, 20.0f * log10Of (sum)) : levelFloorDb;
}

/** Gain change in dB of a 4:1 compression above fetThresholdDb (never a boost). */
float compressionDb (float level) noexcept { return (level - fetThresholdDb) * fetRatio + fetThresholdDb - level; }
} // namespace

void HalQuorvelAudioProcessor::processFetStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    if (block.mode == ModeIndex::clean)
    {
        for (int c = 0; c < block.numChannels; ++c)
            processCleanFet (buffer.getWritePointer (c), c, block);
    }
    else
    {
        processCharacterFet (buffer, block);
    }
}

void HalQuorvelAudioProcessor::processCleanFet (float* samples, int channel, const BlockSettings& block)
{
    const auto c = (size_t) channel;
    auto env = fetEnvelope[c];
    auto smoothedGain = fetSmoothedGain[c];
    auto previousGain = fetPreviousGain[c];
    auto targetGain = fetTargetGain[c];
    auto countdown = fetGainCountdown[c];
    auto dcBlocker = fetDcBlocker[c].section();

    float gains[chunkLength], curves[chunkLength];

    forEachChunk (block.numSamples,
                  [&] (int start, int length)
                  {
                      // The level follower and the gain, over the whole piece ...
                      for (int k = 0; k < length; ++k)
                      {
                          const auto i = start + k;
                          const auto clean = block.cleanWeight.valueAt (i);
                          const auto level = std::abs (fetHotGain * samples[i]);

                          // While the mode glides in from QUORTER the release stretches towards the slow one.
                          const auto release = (1.0f - clean) * fetCleanReleasePole + clean * fetCleanSlowReleasePole;
                          // The pole is chosen and the one update made, so the rise or fall of the level
                          // costs no mispredicted branch.
                          const auto pole = env < level ? fetCleanAttackPole : release;
                          env = level + (env - level) * pole;

                          // The gain is worked out every 32 samples and interpolated linearly in between.
                          float g;

                          if (countdown != 0)
                          {
                              g = previousGain + (float) (cleanGainInterval - countdown) / (float) cleanGainInterval *
                                                     (targetGain - previousGain);
                              --countdown;
                          }
                          else
                          {
                              const auto envelopeDb = levelDb (env);
                              const auto newGain = envelopeDb > fetThresholdDb
                                                       ? decibelsToGain (juce::jmin (0.0f, compressionDb (envelopeDb)))
                                                       : 1.0f;
                              previousGain = targetGain;
                              targetGain = newGain;
                              countdown = cleanGainInterval - 1;
                              g = previousGain;
                          }

                          smoothedGain = smoothedGain + (g - smoothedGain) * fetCleanGainIncrement;
                          gains[k] = smoothedGain;
                      }

                      // ... then the curve ...
                      for (int k = 0; k < length; ++k)
                      {
                          const auto i = start + k;
                          const auto q = block.quorterWeight.valueAt (i);
                          const auto s = fetCurveDrive * (1.0f + q);
                          curves[k] = s * (fetQuorterBiasPerWeight * q + fetHotGain * samples[i] * gains[k]);
                      }

                      VectorTanh::process (curves, curves, length);

                      // ... then the blocker. The QUORTER weight only differs from 0 during a mode glide;
                      // its small bias and the DC that the bias leaves are removed again by the blocker.
                      for (int k = 0; k < length; ++k)
                      {
                          const auto i = start + k;
                          const auto m = block.fetMix.valueAt (i);
                          const auto q = block.quorterWeight.valueAt (i);
                          auto y = curves[k] / (fetCurveDrive * (1.0f + q));
                          const auto blocked = dcBlocker.process (y);
                          y = y + q * (blocked - y);

                          samples[i] = y * fetMakeUpGain * block.fetMakeUp.valueAt (i) * m + (1.0f - m) * samples[i];
                      }
                  });

    fetEnvelope[c] = env;
    fetSmoothedGain[c] = smoothedGain;
    fetPreviousGain[c] = previousGain;
    fetTargetGain[c] = targetGain;
    fetGainCountdown[c] = countdown;
    fetDcBlocker[c].storeSection (dcBlocker);
}

void HalQuorvelAudioProcessor::processCharacterFet (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    float env[2] = {fetEnvelope[0], block.numChannels > 1 ? fetEnvelope[1] : 0.0f};
    // The curve of each channel of a piece, one channel after the other.
    float envelopes[2][chunkLength], curves[2 * chunkLength];
    float gains[2 * chunkLength], exponents[2 * chunkLength];
    bool raises[2 * chunkLength];

    const auto quorterFactorWorkedOutAt = [&block] (int i)
    { return 1.0f + fetQuorterDrivePerWeight * block.quorterWeight.valueAt (i); };
    // While the weight stands still, its factor is worked out once for the block.
    const auto quorterRamps = block.quorterWeight.isRamp;
    const auto constantQuorterFactor = quorterRamps ? 0.0f : quorterFactorWorkedOutAt (0);
    const auto quorterFactorAt = [&] (int i)
    { return quorterRamps ? quorterFactorWorkedOutAt (i) : constantQuorterFactor; };

    forEachChunk (block.numSamples,
                  [&] (int start, int length)
                  {
                      // The envelopes first, over the whole piece and the channels side by side
                      // (two recursions in one loop hide most of each one's latency; they never
                      // exchange anything) ...
                      const auto followEnvelope = [&] (int c, int k) QUORVEL_ALWAYS_INLINE
                      {
                          const auto level =
                              std::abs (fetHotGain * channels[c][start + k] * quorterFactorAt (start + k));
                          const auto pole = env[c] < level ? fetAttackPole : fetReleasePole;
                          env[c] = level + (env[c] - level) * pole;
                          envelopes[c][k] = env[c];
                      };

                      if (block.numChannels == 2)
                      {
                          for (int k = 0; k < length; ++k)
                          {
                              followEnvelope (0, k);
                              followEnvelope (1, k);
                          }
                      }
                      else
                      {
                          for (int k = 0; k < length; ++k)
                              followEnvelope (0, k);
                      }

                      // ... then the gain, which follows the level on every sample (no
                      // interpolation, no smoothing): first the level in dB and the exponent of
                      // the compression for every sample, in a loop without a branch, then the
                      // power of ten where the level lies above the threshold, in a loop of its
                      // own (both in one loop run slower) ...
                      const auto n = block.numChannels * length;

                      for (int c = 0; c < block.numChannels; ++c)
                      {
                          for (int k = 0; k < length; ++k)
                          {
                              const auto envelopeDb = levelDb (envelopes[c][k]);
                              const auto reductionDb = compressionDb (envelopeDb) * quorterFactorAt (start + k);
                              const auto compresses = envelopeDb > fetThresholdDb;
                              const auto j = c * length + k;
                              const auto mutes = reductionDb <= fetMutingReductionDb;
                              gains[j] = compresses && mutes ? 0.0f : 1.0f;
                              exponents[j] = compresses && !mutes ? gainExponentPerDb * reductionDb : 1.0f;
                              raises[j] = compresses && !mutes;
                          }
                      }

                      for (int j = 0; j < n; ++j)
                          if (raises[j])
                              gains[j] = powerOfTen (exponents[j]);

                      // ... and the curve's argument ...
                      for (int c = 0; c < block.numChannels; ++c)
                      {
                          const auto* samples = channels[c];
                          auto* curve = curves + c * length;

                          for (int k = 0; k < length; ++k)
                          {
                              const auto f = quorterFactorAt (start + k);
                              curve[k] = fetCurveDrive * gains[c * length + k] * (fetHotGain * samples[start + k]) * f;
                          }
                      }

                      // ... then the curve of every channel at once, and the blend.
                      VectorTanh::process (curves, curves, block.numChannels * length);

                      for (int c = 0; c < block.numChannels; ++c)
                      {
                          auto* samples = channels[c];
                          const auto* curve = curves + c * length;

                          for (int k = 0; k < length; ++k)
                          {
                              const auto i = start + k;
                              const auto m = block.fetMix.valueAt (i);
                              samples[i] = curve[k] / fetCurveDrive * fetMakeUpGain * m + (1.0f - m) * samples[i];
                          }
                      }
                  });

    for (int c = 0; c < block.numChannels; ++c)
        fetEnvelope[(size_t) c] = env[c];
}
