#pragma once

#include "engine/HalQuorvelAudioProcessor.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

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
