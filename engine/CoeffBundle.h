#pragma once

#include "engine/dsp/FilterBanks.h"

#include <memory>

/** What the coefficient builder designs from: the sample rate and the slowly smoothed drive and
    amounts (0..1) of the stages whose filters follow them. */
struct CoefficientInputs
{
    float sampleRate = 44100.0f;
    float tapeDrive = 0.0f;
    float tapeMix = 0.0f;
    float tubeMix = 0.0f;
    float punchMix = 0.0f;
    float warmthAmount = 0.0f;
};

/** One immutable set of the eleven coefficient sets that follow the saturation amounts.

    The builder thread makes and fills a bundle, then publishes it whole; the audio thread hands
    its sets to the filter banks. Nothing changes a bundle after publication, so the two threads
    never share anything mutable.
*/
struct CoeffBundle
{
    CoefficientSet punchPeakCoeffs;
    CoefficientSet tubePeakCoeffs;
    CoefficientSet tapeLowPeakCoeffs;
    CoefficientSet tapePreEmphasisCoeffs;
    CoefficientSet tapeDeEmphasisCoeffs;
    CoefficientSet tapeHighPassCoeffs;
    CoefficientSet tapeShelf4kCoeffs;
    CoefficientSet tapeShelf10kCoeffs;
    CoefficientSet tapeMidPeakCoeffs;
    CoefficientSet warmthHighPeakCoeffs;
    CoefficientSet warmthLowPeakCoeffs;
};

/** Designs a complete bundle for the inputs. Allocates; for the builder thread. */
std::shared_ptr<CoeffBundle> makeCoeffBundle (const CoefficientInputs& inputs);

/** The frequency a filter is designed at: at most 0.45 of the sample rate, so that no set is
    asked for a corner at or above Nyquist, where the designs become unstable. */
float designFrequency (float frequency, double sampleRate) noexcept;
