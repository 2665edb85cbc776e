// Rendering speed, reported as the real-time factor (seconds of audio rendered per second of CPU
// time) in the "realtime" counter: 48 kHz stereo in blocks of 512 samples for every setting, and
// the small blocks of low-latency work (64 and 32 samples, and mono at 96 kHz in blocks of 32),
// where the cost of each block's set-up weighs most.

#include "RenderSettings.h"
#include "engine/HalQuorvelAudioProcessor.h"
#include "engine/ParameterIds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace
{
struct Format
{
    const char* name;
    double sampleRate;
    int numChannels;
    int blockSize;
};

void renderSetting (benchmark::State& state, size_t settingIndex, Format format)
{
    const auto& setting = RenderSettings::all()[settingIndex];
    const auto sampleRate = format.sampleRate;
    const auto numChannels = format.numChannels;
    const auto blockSize = format.blockSize;

    HalQuorvelAudioProcessor processor;

    for (const auto& [id, value] : setting.values)
    {
        auto* parameter = processor.parameterState.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    if (numChannels == 1)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (juce::AudioChannelSet::mono());

        if (!processor.setBusesLayout (layout))
        {
            state.SkipWithError ("mono layout refused");
            return;
        }
    }

    processor.setV3Enabled (setting.texture);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto source = RenderSettings::musicLikeInput();
    const int sourceLength = source.getNumSamples();

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    auto renderOneBlock = [&]
    {
        for (int c = 0; c < numChannels; ++c)
            buffer.copyFrom (c, 0, source, c, position, blockSize);

        position = (position + blockSize) % (sourceLength - blockSize);
        processor.processBlock (buffer, midi);
    };

    // Settle the coefficient sets and the smoothers before measuring: at least 200 blocks and
    // at least half a second of audio.
    const auto settleBlocks = juce::jmax (200, (int) (0.5 * sampleRate) / blockSize);

    for (int b = 0; b < settleBlocks; ++b)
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

void registerFormat (const Format& format, bool everySetting)
{
    for (size_t i = 0; i < RenderSettings::all().size(); ++i)
    {
        const std::string settingName = RenderSettings::all()[i].name;

        if (!everySetting && settingName != "Defaults" && settingName != "Everything")
            continue;

        benchmark::RegisterBenchmark ((std::string (format.name) + "/" + settingName).c_str(),
                                      [i, format] (benchmark::State& state) { renderSetting (state, i, format); })
            ->Unit (benchmark::kMicrosecond);
    }
}

const bool registered = []
{
    registerFormat ({"Render48kStereo512", 48000.0, 2, 512}, true);
    registerFormat ({"Render48kStereo64", 48000.0, 2, 64}, false);
    registerFormat ({"Render48kStereo32", 48000.0, 2, 32}, true);
    registerFormat ({"Render96kMono32", 96000.0, 1, 32}, false);
    return true;
}();
} // namespace
