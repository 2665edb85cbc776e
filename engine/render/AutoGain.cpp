// Automatic gain: matches the processed level to the input level with power followers behind a
// level gate, keeps boosted peaks within 3 dB of the input's peaks, and follows quickly for a
// moment after the user changes something. Also its change detection and its debug text.

#include "engine/dsp/Log10.h"
#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

#include <cmath>

namespace
{
/** The per-block constants of the automatic gain. */
struct AutoGainContext
{
    bool autoGainOn = false;
    float floor = 1.0e-12f;
    float makeUp = 1.0592537f; // +0.5 dB
    float closePower = 0.0f;
    float openPower = 0.0f;
};

double parameterSignature (const HalQuorvelAudioProcessor::BlockSettings& block)
{
    namespace ID = ParameterIds;
    const auto p = [&block] (ParameterIds::Index index) { return (double) block.parameter (index); };

    // outputGain, cleanMode, globalMix and bypassOn are left out: the match follows them at its
    // normal pace.
    return roundToStep (p (ID::inputGainIndex), 0.1) + 1.7 * roundToStep (p (ID::toneTiltIndex), 0.1) +
           1.9 * roundToStep (p (ID::depthGainIndex), 0.1) + 0.01 * roundToStep ((double) block.lowCut, 10.0) +
           0.02 * roundToStep ((double) block.highCut, 10.0) + 0.03 * roundToStep ((double) block.outputLowCut, 10.0) +
           0.04 * roundToStep ((double) block.outputHighCut, 10.0) + 0.05 * roundToStep (p (ID::tubeMixIndex), 0.5) +
           0.06 * roundToStep (p (ID::tapeMixIndex), 0.5) + 0.07 * roundToStep (p (ID::fetMixIndex), 0.5) +
           0.08 * roundToStep (p (ID::sslMixIndex), 0.5) + 0.09 * roundToStep (p (ID::ureiMixIndex), 0.5) +
           0.1 * roundToStep (p (ID::neveMixIndex), 0.5) + (p (ID::clarityOnIndex) > 0.5 ? 13.0 : 0.0) +
           11.0 * (double) block.clipMode;
}

float levelDb (float power) noexcept
{
    return juce::jmax (-100.0f, 20.0f * log10Of (std::sqrt (juce::jmax (power, 0.0f)) + 1.0e-9f));
}

/** One sample of the automatic gain: moves the followers, the gate, the gain and the peak factor
    of s and gives the gain for the sample. The renderer hands it a copy of the state that lives
    in registers for the block. */
float nextAutoGain (AutoGainState& s, const AutoGainContext& context, float dry, float wet) noexcept
{
    const auto dry2 = dry * dry;
    const auto wet2 = wet * wet;
    s.dryPower = dry2 + (dry2 > s.dryPower ? s.powerAttackPole : s.powerReleasePole) * (s.dryPower - dry2);
    s.wetPower = wet2 + (wet2 > s.wetPower ? s.powerAttackPole : s.powerReleasePole) * (s.wetPower - wet2);

    // Gate with hysteresis: open at -72 dB, closed below -78 dB.
    if (s.gateOpen)
    {
        if (context.closePower > s.dryPower || context.closePower > s.wetPower)
            s.gateOpen = false;
    }
    else if (s.dryPower > context.openPower && s.wetPower > context.openPower)
    {
        s.gateOpen = true;
    }

    const auto gateTarget = context.autoGainOn && s.gateOpen ? 1.0f : 0.0f;
    s.gateSmoothed = s.gateSmoothed + (gateTarget - s.gateSmoothed) * s.gateIncrement;

    auto ratio = 1.0f;

    if (s.dryPower > context.floor && s.wetPower > context.floor)
        ratio = std::sqrt ((context.floor + s.dryPower) / (s.wetPower + context.floor));

    s.targetGain = juce::jlimit (s.minGain, s.maxGain,
                                 1.0f + (juce::jlimit (s.minGain, s.maxGain, ratio) - 1.0f) * s.gateSmoothed);

    s.dryPeak = dry + (dry > s.dryPeak ? s.peakAttackPole : s.peakReleasePole) * (s.dryPeak - dry);
    s.wetPeak = wet + (wet > s.wetPeak ? s.peakAttackPole : s.peakReleasePole) * (s.wetPeak - wet);

    const auto fast = s.fastHold > 0;

    if (s.targetGain < s.gain)
        s.gain = s.gain + (s.targetGain - s.gain) * (fast ? s.fastFallIncrement : s.fallIncrement);
    else
        s.gain = s.gain + (s.targetGain - s.gain) * (fast ? s.fastRiseIncrement : s.riseIncrement);

    // Peak ceiling: boosted peaks stay within +3 dB of the dry peaks, but the overall gain never
    // goes below the lowest gain.
    auto w = 1.0f;

    if (context.autoGainOn && s.gateOpen && s.gain > 1.0f)
    {
        const auto boosted = s.gain * s.wetPeak + context.floor;
        const auto ceiling = s.ceilingGain * s.dryPeak + context.floor;

        if (boosted > ceiling)
        {
            const auto floorW = s.gain > 1.0e-6f ? juce::jlimit (0.0f, 1.0f, s.minGain / s.gain) : 1.0f;
            w = floorW > ceiling / boosted ? floorW : juce::jmin (1.0f, ceiling / boosted);
        }
    }

    s.peakFactor =
        s.peakFactor + (w - s.peakFactor) * (s.peakFactor > w ? s.factorFallIncrement : s.factorRiseIncrement);

    return juce::jlimit (s.minGain, s.maxGain, s.peakFactor * s.gain * (context.autoGainOn ? context.makeUp : 1.0f));
}
} // namespace

void HalQuorvelAudioProcessor::detectAutoGainChanges (const BlockSettings& block)
{
    auto& state = autoGainState;
    const auto fs = block.sampleRate;
    const auto inputGainDb = block.parameter (ParameterIds::inputGainIndex);

    const auto inputGainJumped = std::abs (inputGainDb - state.lastInputGain) >= 0.05f;

    if (inputGainJumped)
        state.fastHold = juce::jmax (state.fastHold, (int) (0.09 * fs));

    state.lastInputGain = inputGainDb;

    // The signature follows the parameters alone: it is worked out again only when one moved.
    if (block.parametersMoved)
        blockParameterCache.autoGainSignature = parameterSignature (block);

    const auto signature = blockParameterCache.autoGainSignature;
    auto changed = !std::isfinite (state.signature) || std::abs (signature - state.signature) > 1.0e-6;

    if (block.autoGainOn != state.lastAutoGainOn)
    {
        changed = true;
        state.lastAutoGainOn = block.autoGainOn;
    }

    // A change that arrives while the previous one is still being followed is recorded once
    // that has run out.
    if (changed && (inputGainJumped || state.signatureHold <= 0))
    {
        const auto hold = (int) (0.045 * fs);
        state.signature = signature;
        state.fastHold = juce::jmax (state.fastHold, hold);
        state.signatureHold = juce::jmax (state.signatureHold, hold);
    }
}

void HalQuorvelAudioProcessor::processAutoGain (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto& state = autoGainState;
    const auto n = block.numSamples;

    // Switched off, the gain still glides back to unity before the stage goes quiet.
    if (block.autoGainOn || std::abs (state.gain - 1.0f) > 1.0e-5f || std::abs (state.peakFactor - 1.0f) > 1.0e-5f)
    {
        AutoGainContext context;
        context.autoGainOn = block.autoGainOn;
        context.closePower = state.closeLevel * state.closeLevel;
        context.openPower = state.openLevel * state.openLevel;

        const auto numChannels = block.numChannels;
        const auto* dry0 = dryBuffer.getReadPointer (0);
        const auto* dry1 = numChannels > 1 ? dryBuffer.getReadPointer (1) : nullptr;
        auto* wet0 = buffer.getWritePointer (0);
        auto* wet1 = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;

        auto* gains = autoGainBuffer.data();
        auto s = state;
        float dryLevels[chunkLength], wetLevels[chunkLength];

        forEachChunk (n,
                      [&] (int start, int length)
                      {
                          // The piece's levels first, several samples at a time ...
                          for (int k = 0; k < length; ++k)
                          {
                              const auto i = start + k;
                              auto dry = std::abs (dry0[i]);
                              auto wet = std::abs (wet0[i]);

                              if (numChannels > 1)
                              {
                                  dry = juce::jmax (dry, std::abs (dry1[i]));
                                  wet = juce::jmax (wet, std::abs (wet1[i]));
                              }

                              // The output gain is the user's own level change: the match does not
                              // undo it.
                              dryLevels[k] = dry;
                              wetLevels[k] = wet / juce::jmax (block.outputGain.valueAt (i), 1.0e-6f);
                          }

                          // ... then the followers and the gain, one sample after the other.
                          for (int k = 0; k < length; ++k)
                              gains[start + k] = nextAutoGain (s, context, dryLevels[k], wetLevels[k]);
                      });

        state = s;

        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (c), autoGainBuffer.data(), n);
    }

    state.fastHold = juce::jmax (0, state.fastHold - n);
    state.signatureHold = juce::jmax (0, state.signatureHold - n);

    publishAutoGainDebugValues();
}

void HalQuorvelAudioProcessor::publishAutoGainDebugValues()
{
    const auto& s = autoGainState;
    auto& view = autoGainDebugView;
    constexpr auto relaxed = std::memory_order_relaxed;

    view.gain.store (s.gain, relaxed);
    view.targetGain.store (s.targetGain, relaxed);
    view.gateSmoothed.store (s.gateSmoothed, relaxed);
    view.gateOpen.store (s.gateOpen, relaxed);
    view.peakFactor.store (s.peakFactor, relaxed);
    view.dryPower.store (s.dryPower, relaxed);
    view.wetPower.store (s.wetPower, relaxed);
}

juce::String HalQuorvelAudioProcessor::getAutoGainDebugText() const
{
    // Read from the copy the audio thread publishes after each block; the fields may come from
    // different blocks, which is fine for a display.
    const auto& view = autoGainDebugView;
    constexpr auto relaxed = std::memory_order_relaxed;
    const auto fixed = [] (float value, int decimals) { return juce::String ((double) value, decimals, false); };

    return juce::String ("AG dbg\n") + "rms cur/tgt " + fixed (view.gain.load (relaxed), 3) + " / " +
           fixed (view.targetGain.load (relaxed), 3) + "\n" + "gate " + fixed (view.gateSmoothed.load (relaxed), 3) +
           (view.gateOpen.load (relaxed) ? " open\n" : " closed\n") + "peak factor " +
           fixed (view.peakFactor.load (relaxed), 3) + "\n" + "dry/wet env " +
           fixed (levelDb (view.dryPower.load (relaxed)), 1) + " / " +
           fixed (levelDb (view.wetPower.load (relaxed)), 1) + " dB";
}
