#pragma once

#include "engine/HalQuorvelAudioProcessor.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

/** Sets a parameter to a plain (not normalised) value the way a host or an attachment would. */
inline void setParameter (HalQuorvelAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameterState.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** Magnitude of a coefficient set at a frequency, in decibels. */
inline double magnitudeDb (const CoefficientSet& set, double frequency, double sampleRate)
{
    return 20.0 * std::log10 (set->getMagnitudeForFrequency (frequency, sampleRate));
}

/** A biquad (or first-order) set whose poles lie inside the unit circle. */
inline bool isStable (const CoefficientSet& set)
{
    const auto* c = set->getRawCoefficients();
    const auto order = set->getFilterOrder();

    if (order == 1)
        return std::abs (c[2]) < 1.0f;

    const auto a1 = c[3], a2 = c[4];
    return std::abs (a2) < 1.0f && std::abs (a1) < 1.0f + a2;
}

/** Polls a condition for up to five seconds; the builder thread answers within milliseconds. */
inline bool eventually (const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);

    while (std::chrono::steady_clock::now() < deadline)
    {
        if (condition())
            return true;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return condition();
}

/** Waits for the bundle that a request made and hands it to the filter banks. */
inline bool takeBundleFromBuilder (HalQuorvelAudioProcessor& processor)
{
    return eventually (
        [&]
        {
            if (!processor.coefficientBundle.hasWaitingBundle())
                return false;

            processor.applyPendingCoefficients();
            return true;
        });
}

/** A smoother of the renderer and its ramp length at 48 kHz. */
struct SmootherCase
{
    const char* name;
    LinearSmoother HalQuorvelAudioProcessor::*smoother;
    int samplesAt48kHz;
};

/** Every smoother the renderer has, named here rather than read from the processor's own tables,
    so that a smoother left out of them shows. */
inline const std::vector<SmootherCase>& everySmoother()
{
    using Processor = HalQuorvelAudioProcessor;

    static const std::vector<SmootherCase> cases{
        {"inputGain", &Processor::inputGainSmooth, 576},
        {"outputGain", &Processor::outputGainSmooth, 576},
        {"depth", &Processor::depthSmooth, 576},
        {"tone", &Processor::toneSmooth, 576},
        {"lowCutFreq", &Processor::lowCutFreqSmooth, 4800},
        {"highCutFreq", &Processor::highCutFreqSmooth, 1200},
        {"outputHpfFreq", &Processor::outputHpfFreqSmooth, 4800},
        {"outputLpfFreq", &Processor::outputLpfFreqSmooth, 1200},
        {"lowCutOn", &Processor::lowCutOnSmooth, 1920},
        {"highCutOn", &Processor::highCutOnSmooth, 1440},
        {"outputHpfOn", &Processor::outputHpfOnSmooth, 1920},
        {"outputLpfOn", &Processor::outputLpfOnSmooth, 1440},
        {"globalMix", &Processor::globalMixSmooth, 959},
        {"bypassGain", &Processor::bypassGainSmooth, 1439},
        {"satTrim", &Processor::satTrimSmooth, 1439},
        {"quorWeight", &Processor::quorWeightSmooth, 1104},
        {"quorterWeight", &Processor::quorterWeightSmooth, 1104},
        {"cleanWeight", &Processor::cleanWeightSmooth, 1104},
        {"inputHpfQ", &Processor::inputHpfQSmooth, 1104},
        {"inputTrim", &Processor::inputTrimSmooth, 1104},
        {"outputTrim", &Processor::outputTrimSmooth, 1104},
        {"limiterOn", &Processor::limiterOnSmooth, 1104},
        {"limiterRelease", &Processor::limiterReleaseSmooth, 1104},
        {"tubeMix", &Processor::tubeMixSmooth, 959},
        {"tapeMix", &Processor::tapeMixSmooth, 2400},
        {"fetMix", &Processor::fetMixSmooth, 959},
        {"punchMix", &Processor::punchMixSmooth, 959},
        {"quorMix", &Processor::quorMixSmooth, 959},
        {"warmthMix", &Processor::warmthMixSmooth, 959},
        {"clarityWeight", &Processor::clarityWeightSmooth, 959},
        {"effectiveTape", &Processor::effectiveTapeSmooth, 2400},
        {"tapeDriveSlow", &Processor::tapeDriveSlow, 4320},
        {"tapeMixSlow", &Processor::tapeMixSlow, 4320},
        {"tubeMixSlow", &Processor::tubeMixSlow, 4320},
        {"punchMixSlow", &Processor::punchMixSlow, 4320},
        {"warmthMixSlow", &Processor::warmthMixSlow, 4320},
    };

    return cases;
}
