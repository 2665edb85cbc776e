#pragma once

// The settings the rendering benchmark measures, and its input. The render equivalence test
// renders the same settings, so a speed-up is always checked on what it speeds up.

#include "engine/ParameterIds.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <utility>
#include <vector>

namespace RenderSettings
{
struct Setting
{
    const char* name;
    std::vector<std::pair<const char*, float>> values;
    bool texture = false;
};

inline const std::vector<Setting>& all()
{
    namespace ID = ParameterIds;

    static const std::vector<Setting> list{
        {"Defaults", {}},
        {"Everything",
         {{ID::fetMix, 100.0f},
          {ID::tubeMix, 100.0f},
          {ID::tapeMix, 100.0f},
          {ID::sslMix, 100.0f},
          {ID::ureiMix, 100.0f},
          {ID::neveMix, 100.0f},
          {ID::toneTilt, 4.0f},
          {ID::lowCutFreq, 40.0f},
          {ID::highCutFreq, 16000.0f},
          {ID::outputHpf, 25.0f},
          {ID::outputLpf, 18000.0f},
          {ID::autoGainOn, 1.0f},
          {ID::clipMode, 2.0f}},
         true},
        {"FET", {{ID::fetMix, 100.0f}}},
        {"FET_CLEAN", {{ID::fetMix, 100.0f}, {ID::cleanMode, 2.0f}}},
        {"TUBE", {{ID::tubeMix, 100.0f}}},
        {"TAPE", {{ID::tapeMix, 100.0f}}},
        {"PUNCH", {{ID::sslMix, 100.0f}}},
        {"QUOR", {{ID::ureiMix, 100.0f}}},
        {"WARMTH", {{ID::neveMix, 100.0f}}},
    };

    return list;
}

/** Music-like stereo input: two tones and a little noise, one second at 48 kHz. */
inline juce::AudioBuffer<float> musicLikeInput (int length = 48000)
{
    juce::AudioBuffer<float> source (2, length);
    juce::Random random (1);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            source.setSample (c, i,
                              0.35f * std::sin (0.0144f * (float) i + (float) c) +
                                  0.15f * std::sin (0.301f * (float) i) + 0.05f * (random.nextFloat() - 0.5f));

    return source;
}
} // namespace RenderSettings
