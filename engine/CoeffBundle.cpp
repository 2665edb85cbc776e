/*
 * Designs all eleven coefficient sets of a bundle from the builder's inputs: peak, high-shelf and
 * high-pass filters at fixed frequencies and Qs, whose gains in decibels scale with the stage
 * amounts.
 */
#include "engine/CoeffBundle.h"
#include "engine/dsp/Decibels.h"

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

float clamp01 (float x) noexcept { return juce::jlimit (0.0f, 1.0f, x); }
} // namespace

float designFrequency (float frequency, double sampleRate) noexcept
{
    // At 22050 Hz the 12000 Hz peak is designed at 9922.5 Hz.
    return juce::jmin (frequency, 0.45f * (float) sampleRate);
}

std::shared_ptr<CoeffBundle> makeCoeffBundle (const CoefficientInputs& inputs)
{
    const auto fs = (double) inputs.sampleRate;

    auto peak = [fs] (float frequency, float q, float decibels)
    { return Coefficients::makePeakFilter (fs, designFrequency (frequency, fs), q, decibelsToGain (decibels)); };

    auto highShelf = [fs] (float frequency, float q, float decibels)
    { return Coefficients::makeHighShelf (fs, designFrequency (frequency, fs), q, decibelsToGain (decibels)); };

    auto bundle = std::make_shared<CoeffBundle>();

    // An amount of 0..1 gives 0..4 dB; a punch mix of 0.5 gives 2 dB.
    bundle->punchPeakCoeffs = peak (3500.0f, 0.6f, 4.0f * clamp01 (inputs.punchMix));
    bundle->tubePeakCoeffs = peak (1500.0f, 0.707f, 4.0f * clamp01 (inputs.tubeMix));
    // Doubling before the clamp reaches the full 4 dB already at a tape mix of 0.5.
    bundle->tapeLowPeakCoeffs = peak (50.0f, 1.0f, 4.0f * clamp01 (2.0f * inputs.tapeMix));
    // Drive is not clamped; the pre-emphasis boosts 0.5 dB more than the de-emphasis cuts, so a
    // drive of 1 gives +3.5 dB and -3 dB.
    bundle->tapePreEmphasisCoeffs = highShelf (9500.0f, 0.707f, 2.0f * inputs.tapeDrive + 1.5f);
    bundle->tapeDeEmphasisCoeffs = highShelf (9500.0f, 0.707f, -(2.0f * inputs.tapeDrive + 1.0f));
    bundle->tapeHighPassCoeffs = Coefficients::makeHighPass (fs, designFrequency (700.0f, fs), 0.707f);
    bundle->tapeShelf4kCoeffs = highShelf (4000.0f, 0.707f, 4.0f * clamp01 (2.0f * inputs.tapeMix));
    bundle->tapeShelf10kCoeffs = highShelf (10000.0f, 0.707f, -4.0f * clamp01 (inputs.tapeMix));
    bundle->tapeMidPeakCoeffs = peak (752.0f, 0.5f, 2.0f * clamp01 (2.0f * inputs.tapeMix));
    bundle->warmthHighPeakCoeffs = peak (12000.0f, 1.4f, -3.0f * clamp01 (inputs.warmthAmount));
    // The factor reaches the full 2 dB at a warmth amount of 0.3.
    bundle->warmthLowPeakCoeffs = peak (35.0f, 0.6f, 2.0f * clamp01 (3.3333333f * inputs.warmthAmount));

    return bundle;
}
