#pragma once

#include <array>

/** The string keys of the plug-in's 20 parameters, in the order the host numbers them. */
namespace ParameterIds
{
inline constexpr const char* bypassOn = "bypassOn";
inline constexpr const char* inputGain = "inputGain";
inline constexpr const char* outputGain = "outputGain";
inline constexpr const char* depthGain = "depthGain";
inline constexpr const char* toneTilt = "toneTilt";
inline constexpr const char* lowCutFreq = "lowCutFreq";
inline constexpr const char* highCutFreq = "highCutFreq";
inline constexpr const char* outputHpf = "outputHpf";
inline constexpr const char* outputLpf = "outputLpf";
inline constexpr const char* fetMix = "fetMix";
inline constexpr const char* tubeMix = "tubeMix";
inline constexpr const char* tapeMix = "tapeMix";
inline constexpr const char* ureiMix = "ureiMix";
inline constexpr const char* sslMix = "sslMix";
inline constexpr const char* neveMix = "neveMix";
inline constexpr const char* autoGainOn = "autoGainOn";
inline constexpr const char* clarityOn = "clarityOn";
inline constexpr const char* cleanMode = "cleanMode";
inline constexpr const char* clipMode = "clipMode";
inline constexpr const char* globalMix = "globalMix";

/** Positions in `all`, which is also the order of the processor's cached raw-value pointers. */
enum Index
{
    bypassOnIndex,
    inputGainIndex,
    outputGainIndex,
    depthGainIndex,
    toneTiltIndex,
    lowCutFreqIndex,
    highCutFreqIndex,
    outputHpfIndex,
    outputLpfIndex,
    fetMixIndex,
    tubeMixIndex,
    tapeMixIndex,
    ureiMixIndex,
    sslMixIndex,
    neveMixIndex,
    autoGainOnIndex,
    clarityOnIndex,
    cleanModeIndex,
    clipModeIndex,
    globalMixIndex,
    numParameters
};

inline constexpr std::array<const char*, numParameters> all {
    bypassOn, inputGain, outputGain, depthGain, toneTilt, lowCutFreq, highCutFreq,
    outputHpf, outputLpf, fetMix, tubeMix, tapeMix, ureiMix, sslMix, neveMix,
    autoGainOn, clarityOn, cleanMode, clipMode, globalMix
};

/** The 19 parameters whose changes a slot tracks; a position here is a dirty-mask bit. */
inline constexpr std::array<const char*, 19> tracked {
    inputGain, lowCutFreq, toneTilt, highCutFreq, depthGain, outputGain, tubeMix, tapeMix,
    fetMix, sslMix, ureiMix, neveMix, clipMode, autoGainOn, cleanMode, clarityOn, globalMix,
    outputHpf, outputLpf
};
} // namespace ParameterIds
