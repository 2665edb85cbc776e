// Rendering speed: 48 kHz stereo in blocks of 512 samples, reported as the real-time factor
// (seconds of audio rendered per second of CPU time) in the "realtime" counter.

#include "engine/HalQuorvelAudioProcessor.h"
#include "engine/ParameterIds.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace ID = ParameterIds;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Setting
{
    const char* name;
    std::vector<std::pair<const char*, float>> values;
    bool texture = false;
};

const std::vector<Setting>& settings()
{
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

void renderSetting (benchmark::State& state, size_t settingIndex)
{
    const auto& setting = settings()[settingIndex];

    HalQuorvelAudioProcessor processor;

    for (const auto& [id, value] : setting.values)
    {
        auto* parameter = processor.parameterState.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    processor.setV3Enabled (setting.texture);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    // Music-like input: two tones and a little noise, one second long, played in a loop.
    const int sourceLength = (int) sampleRate;
    juce::AudioBuffer<float> source (2, sourceLength);
    juce::Random random (1);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < sourceLength; ++i)
            source.setSample (c, i,
                              0.35f * std::sin (0.0144f * (float) i + (float) c) +
                                  0.15f * std::sin (0.301f * (float) i) + 0.05f * (random.nextFloat() - 0.5f));

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    auto renderOneBlock = [&]
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, source, c, position, blockSize);

        position = (position + blockSize) % (sourceLength - blockSize);
        processor.processBlock (buffer, midi);
    };

    // Settle the coefficient sets and the smoothers before measuring.
    for (int b = 0; b < 200; ++b)
        renderOneBlock();

    juce::Thread::sleep (20);

    for (auto _ : state)
    {
        renderOneBlock();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    const auto secondsOfAudio = (double) state.iterations() * blockSize / sampleRate;
    state.counters["realtime"] = benchmark::Counter (secondsOfAudio, benchmark::Counter::kIsRate);
}

const bool registered = []
{
    for (size_t i = 0; i < settings().size(); ++i)
        benchmark::RegisterBenchmark (("Render48kStereo512/" + std::string (settings()[i].name)).c_str(), renderSetting,
                                      i)
            ->Unit (benchmark::kMicrosecond);

    return true;
}();
} // namespace
