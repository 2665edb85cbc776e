// Rendering speed: 48 kHz stereo in blocks of 512 samples, reported as the real-time factor
// (seconds of audio rendered per second of CPU time) in the "realtime" counter.

#include "RenderSettings.h"
#include "engine/HalQuorvelAudioProcessor.h"
#include "engine/ParameterIds.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void renderSetting (benchmark::State& state, size_t settingIndex)
{
    const auto& setting = RenderSettings::all()[settingIndex];

    HalQuorvelAudioProcessor processor;

    for (const auto& [id, value] : setting.values)
    {
        auto* parameter = processor.parameterState.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    processor.setV3Enabled (setting.texture);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto source = RenderSettings::musicLikeInput();
    const int sourceLength = source.getNumSamples();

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
    for (size_t i = 0; i < RenderSettings::all().size(); ++i)
        benchmark::RegisterBenchmark (("Render48kStereo512/" + std::string (RenderSettings::all()[i].name)).c_str(),
                                      renderSetting, i)
            ->Unit (benchmark::kMicrosecond);

    return true;
}();
} // namespace
