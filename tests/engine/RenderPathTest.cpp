// Every way the renderer can run a block's chain against the plain stage-by-stage chain: the same
// input through a processor that may take its fused loops and through one that takes the chain
// stage by stage in every block must come out the same to the last bit, block after block, so
// each fused loop is held to the stages it stands in for. The table crosses the forms the choice
// depends on: mono and stereo, the block size, the cut filters off, on, moving and switching,
// TAPE's idle detector in each of its bands, a sample loud enough to overflow it, and the stages
// around the fused ones idle or running.

#include "RenderHarness.h"
#include "bench/RenderSettings.h"
#include "engine/ParameterIds.h"
#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace ID = ParameterIds;

namespace
{
using Path = HalQuorvelAudioProcessor::ChainPath;
using PathCounts = HalQuorvelAudioProcessor::ChainPathCounts;

constexpr double sampleRate = 48000.0;
constexpr int length = 9600;

using Values = std::vector<std::pair<const char*, float>>;

/** The settings a case starts from, and those it changes to a third into the render; the cut
    filters' forms (filterForms()) are held in the same way. */
struct Setting
{
    const char* name;
    Values values, later = {};
    bool texture = false;
};

const std::vector<Setting>& settings()
{
    static const std::vector<Setting> list{
        {"Defaults", {}},
        {"CLEAN", {{ID::cleanMode, 2.0f}}},
        // TAPE too little to come in: its detector alone meets a loud sample.
        {"CLEAN, a trace of TAPE", {{ID::cleanMode, 2.0f}, {ID::tapeMix, 0.0005f}}},
        {"QUORTER", {{ID::cleanMode, 1.0f}, {ID::inputGain, 6.0f}, {ID::depthGain, 3.0f}}},
        {"PUNCH", {{ID::sslMix, 60.0f}}},
        {"TUBE", {{ID::tubeMix, 40.0f}}},
        {"tone", {{ID::toneTilt, -3.0f}}},
        {"TAPE fading out", {{ID::tapeMix, 30.0f}}, {{ID::tapeMix, 0.0f}}},
        {"FET coming in", {}, {{ID::fetMix, 50.0f}}},
        {"texture", {}, {}, true},
    };

    return list;
}

const Values filtersOn{
    {ID::lowCutFreq, 60.0f}, {ID::highCutFreq, 15000.0f}, {ID::outputHpf, 25.0f}, {ID::outputLpf, 18000.0f}};

/** The cut filters of both sides: off, on, on and moving while the block plays, or switching.
    Switching, the input side's low-pass goes on and the output side's goes off. A low-pass's
    corner then moves for 25 ms, from or to the 20000 Hz it keeps while off, and its on-weight for
    30 ms: in the last 5 ms only the weights move. The one loop takes the weights as standing
    still, so its check (CutFilterPair::settledForOneLoop) must turn those blocks away; without
    its on-weight clause the switching rows in blocks of 32 and of 1 come out wrong. (A high-pass
    that switches moves its corner for 100 ms and its weight for 40 ms: no such time follows.) */
const std::vector<Setting>& filterForms()
{
    static const std::vector<Setting> list{
        {"filters off", {}},
        {"filters on", filtersOn},
        {"filters moving",
         filtersOn,
         {{ID::lowCutFreq, 140.0f}, {ID::highCutFreq, 9000.0f}, {ID::outputHpf, 45.0f}, {ID::outputLpf, 12000.0f}}},
        {"filters switching",
         {{ID::lowCutFreq, 60.0f},
          {ID::highCutFreq, CutFilterOff::highCutValue},
          {ID::outputHpf, 25.0f},
          {ID::outputLpf, 18000.0f}},
         {{ID::highCutFreq, 15000.0f}, {ID::outputLpf, CutFilterOff::highCutValue}}},
    };

    return list;
}

/** Input levels that keep TAPE's idle detector in one band, one that sweeps through every band,
    and one with a sample far above what any stage handles. */
struct Input
{
    const char* name;
    std::function<float (int channel, int i)> sampleAt;
};

float sine (int channel, int i, float amplitude)
{
    return amplitude * std::sin (0.0523f * (float) i + 0.7f * (float) channel);
}

const std::vector<Input>& inputs()
{
    static const std::vector<Input> list{
        {"quiet", [] (int c, int i) { return sine (c, i, 0.08f); }},
        {"releasing through the logarithm", [] (int c, int i) { return sine (c, i, 0.45f); }},
        {"compressing", [] (int c, int i) { return sine (c, i, 1.1f); }},
        {"falling through every band",
         [] (int c, int i) { return sine (c, i, 1.3f * std::exp (-4.5f * (float) i / (float) length)); }},
        {"music",
         [] (int c, int i)
         {
             static const auto music = RenderSettings::musicLikeInput (length);
             return 2.0f * music.getSample (c, i);
         }},
        {"a huge sample", [] (int c, int i) { return i == 2100 + 7 * c ? 1.0e20f : sine (c, i, 0.45f); }},
        {"a huge sample in quiet music",
         [] (int c, int i)
         {
             static const auto music = RenderSettings::musicLikeInput (length);
             return i == 5220 && c == 0 ? 1.0e20f : 0.01f * music.getSample (c, i);
         }},
    };

    return list;
}

struct Case
{
    int numChannels;
    int blockSize;
    const Setting& filters;
    const Setting& setting;
    const Input& input;

    std::string describe() const
    {
        return std::to_string (numChannels) + " channel(s), blocks of " + std::to_string (blockSize) + ", " +
               filters.name + ", " + setting.name + ", input " + input.name;
    }
};

void set (RenderHarness& harness, const Values& values)
{
    for (const auto& [id, value] : values)
        harness.set (id, value);
}

/** Renders the case's input, with the fused loops allowed or with every block stage by stage;
    the setting's and the filters' later values come in at a third of the render, and the
    filters come to rest before its end. Returns the output and adds the blocks each path took to
    counts. */
juce::AudioBuffer<float> render (const Case& c, bool stageByStageOnly, PathCounts& counts)
{
    RenderHarness harness (c.numChannels, sampleRate, c.blockSize);

    set (harness, c.setting.values);
    set (harness, c.filters.values);

    harness.prepare();

    auto& processor = harness.getProcessor();
    processor.setV3Enabled (c.setting.texture);
    processor.renderStageByStageOnlyForTesting (stageByStageOnly);

    juce::AudioBuffer<float> buffer (c.numChannels, length);

    for (int ch = 0; ch < c.numChannels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, c.input.sampleAt (ch, i));

    const auto third = length / 3 / c.blockSize * c.blockSize;
    juce::AudioBuffer<float> first (buffer.getArrayOfWritePointers(), c.numChannels, 0, third);
    juce::AudioBuffer<float> rest (buffer.getArrayOfWritePointers(), c.numChannels, third, length - third);
    harness.render (first);

    set (harness, c.setting.later);
    set (harness, c.filters.later);

    harness.render (rest);

    const auto& taken = processor.getChainPathCountsForTesting();

    for (size_t p = 0; p < counts.size(); ++p)
        counts[p] += taken[p];

    return buffer;
}
} // namespace

TEST (RenderPaths, EveryFusedLoopGivesThePlainChainsBits)
{
    PathCounts fused{}, plain{};

    for (const auto numChannels : {1, 2})
        for (const auto blockSize : {1, 32, 512})
            for (const auto& filters : filterForms())
                for (const auto& setting : settings())
                    for (const auto& input : inputs())
                    {
                        // Blocks of one sample take long and add nothing the other sizes miss
                        // but the block edges: the two inputs that cross the bands cover them.
                        if (blockSize == 1 && std::string (input.name) != "falling through every band" &&
                            std::string (input.name) != "a huge sample in quiet music")
                            continue;

                        // The switching filters' weights move on their own for less than a block
                        // of 512: in those blocks the switch gives the one loop nothing to turn
                        // away that the moving filters do not.
                        if (blockSize == 512 && std::string (filters.name) == "filters switching")
                            continue;

                        const Case c{numChannels, blockSize, filters, setting, input};
                        const auto expected = render (c, true, plain);
                        const auto actual = render (c, false, fused);
                        EXPECT_TRUE (buffersAreIdentical (expected, actual)) << c.describe();
                    }

    // The switch sends every block down the plain chain...
    for (size_t p = 1; p < plain.size(); ++p)
        EXPECT_EQ (plain[p], 0) << HalQuorvelAudioProcessor::chainPathName ((Path) p);

    // ... and the table reaches every other path, so none of them goes unchecked.
    for (size_t p = 0; p < fused.size(); ++p)
        EXPECT_GT (fused[p], 0) << HalQuorvelAudioProcessor::chainPathName ((Path) p);

    for (size_t p = 0; p < fused.size(); ++p)
        std::cout << "[          ] " << HalQuorvelAudioProcessor::chainPathName ((Path) p) << ": " << fused[p]
                  << " blocks\n";
}
