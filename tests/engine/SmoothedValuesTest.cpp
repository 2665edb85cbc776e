// Preparation seeds every smoother at the target the first block sets, and asks the coefficient
// builder for what the first block would ask; a seed that drifted from its target would glide for
// tens of milliseconds after every preparation and every restart, and a request that differed
// would have the first blocks rendered with filters designed for other amounts.

#include "engine/EngineTestHelpers.h"
#include "engine/ParameterIds.h"
#include "engine/RenderHarness.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace ID = ParameterIds;
using Processor = HalQuorvelAudioProcessor;

struct Setting
{
    std::string name;
    std::vector<std::pair<const char*, float>> values;
};

/** The smoothers ramping in the processor, by name. */
std::string rampingSmoothers (const Processor& processor)
{
    std::string names;

    for (const auto& c : everySmoother())
        if ((processor.*(c.smoother)).isSmoothing())
            names += std::string (names.empty() ? "" : ", ") + c.name;

    return names;
}

std::vector<Setting> settingsToSeed()
{
    std::vector<Setting> settings{
        {"Defaults", {}},
        {"cut filters on",
         {{ID::lowCutFreq, 60.0f}, {ID::highCutFreq, 14000.0f}, {ID::outputHpf, 30.0f}, {ID::outputLpf, 17000.0f}}},
        // Corners between whole hertz, as automation leaves them.
        {"cut filters between hertz",
         {{ID::lowCutFreq, 60.4f}, {ID::highCutFreq, 13999.6f}, {ID::outputHpf, 9.6f}, {ID::outputLpf, 20000.4f}}},
        // Below TAPE's off threshold, between its two thresholds, at the on threshold and above.
        {"TAPE below its threshold", {{ID::tapeMix, 0.05f}}},
        {"TAPE between its thresholds", {{ID::tapeMix, 0.1f}}},
        {"TAPE at its threshold", {{ID::tapeMix, 0.15f}}},
        {"TAPE above its threshold", {{ID::tapeMix, 30.0f}}},
        {"auto gain on", {{ID::autoGainOn, 1.0f}, {ID::inputGain, 6.0f}}},
        {"bypassed", {{ID::bypassOn, 1.0f}}},
        {"gains, tone, depth and clarity",
         {{ID::inputGain, -7.0f},
          {ID::outputGain, 4.5f},
          {ID::toneTilt, -3.0f},
          {ID::depthGain, 2.0f},
          {ID::clarityOn, 1.0f}}},
    };

    for (const auto mode : {0.0f, 1.0f, 2.0f})
    {
        settings.push_back ({"mode " + std::to_string ((int) mode), {{ID::cleanMode, mode}, {ID::fetMix, 40.0f}}});
        // Every flavour whose filters the coefficient builder designs.
        settings.push_back ({"mode " + std::to_string ((int) mode) + " with WARMTH, TUBE, PUNCH and TAPE",
                             {{ID::cleanMode, mode},
                              {ID::neveMix, 50.0f},
                              {ID::tubeMix, 40.0f},
                              {ID::sslMix, 30.0f},
                              {ID::tapeMix, 20.0f}}});
    }

    for (const auto clipMode : {0.0f, 1.0f, 2.0f})
        settings.push_back ({"clip mode " + std::to_string ((int) clipMode), {{ID::clipMode, clipMode}}});

    for (const auto* mix : {ID::tubeMix, ID::fetMix, ID::sslMix, ID::ureiMix, ID::neveMix, ID::globalMix})
        for (const auto amount : {0.0f, 50.0f})
            settings.push_back ({std::string (mix) + " " + std::to_string ((int) amount), {{mix, amount}}});

    return settings;
}
} // namespace

TEST (SmoothedValues, EverySmootherIsInTheTablesOnceUnderItsName)
{
    for (const auto& c : everySmoother())
    {
        std::vector<std::string> names;
        const auto look = [&] (const auto& table)
        {
            for (const auto& row : table)
                if (row.smoother == c.smoother)
                    names.emplace_back (row.name);
        };

        look (Processor::parameterSmoothedValues);
        look (Processor::perBlockSmoothedValues);
        EXPECT_EQ (names, std::vector<std::string> ({c.name})) << c.name;
    }

    EXPECT_EQ (Processor::parameterSmoothedValues.size + Processor::perBlockSmoothedValues.size,
               everySmoother().size());
}

TEST (SmoothedValues, NoSmootherRampsAndNoRequestAfterPreparationOrARestart)
{
    for (const auto numChannels : {2, 1})
    {
        for (const auto& setting : settingsToSeed())
        {
            SCOPED_TRACE (setting.name + ", " + std::to_string (numChannels) + " channels");

            RenderHarness harness (numChannels, 48000.0, 256);

            for (const auto& [id, value] : setting.values)
                harness.set (id, value);

            harness.prepare();
            auto& processor = harness.getProcessor();
            const auto music = harness.sine (220.0f, 0.5f, 256);

            auto serial = processor.lastRequestSerial;
            harness.rendered (music);
            EXPECT_EQ (rampingSmoothers (processor), "") << "after preparation";
            EXPECT_EQ (processor.lastRequestSerial, serial) << "the first block asked the builder for new sets";

            // A follower that is not finite restarts the renderer at the end of its block, from
            // the state preparation leaves.
            processor.autoGainState.dryPower = std::numeric_limits<float>::quiet_NaN();
            harness.rendered (music);
            ASSERT_FALSE (processor.blockParameterCache.valid) << "the block did not restart the renderer";
            ASSERT_TRUE (processor.autoGainState.isFinite());

            serial = processor.lastRequestSerial;
            harness.rendered (music);
            EXPECT_EQ (rampingSmoothers (processor), "") << "after the restart";
            EXPECT_EQ (processor.lastRequestSerial, serial) << "the first block after the restart asked for new sets";
        }
    }
}
