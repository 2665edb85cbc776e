// PUNCH, the QUOR and QUORTER form of FET and the whole TAPE stage, rendered and compared sample by
// sample with a model written out here from their formulas: filters designed from the stated
// corners, Q and gains, followers with their stated time constants, curves written out in full.
// Every case keeps the rest of the chain neutral (no other amount, cut filters OFF, limiter
// OFF), so the model needs only the trims around the stage.

#include "RenderHarness.h"
#include "engine/ParameterIds.h"
#include "engine/dsp/Decibels.h"

#include <gtest/gtest.h>

namespace ID = ParameterIds;

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;
using Filter = juce::dsp::IIR::Filter<float>;

constexpr double fs = 48000.0;

Filter makeFilter (Coefficients::Ptr coefficients)
{
    Filter filter (std::move (coefficients));
    filter.reset();
    return filter;
}

double drive (double m) { return m < 0.5 ? 0.5 * m : 1.5 * (m - 0.5) + 0.25; }
double pole (double milliseconds) { return std::exp (-1.0 / (milliseconds / 1000.0 * fs)); }

/** Largest difference between the render and the model over the whole buffer. */
double largestDeviation (const juce::AudioBuffer<float>& rendered, const std::vector<double>& model)
{
    auto largest = 0.0;

    for (int i = 0; i < rendered.getNumSamples(); ++i)
        largest = juce::jmax (largest, std::abs ((double) rendered.getSample (0, i) - model[(size_t) i]));

    return largest;
}

/** A sine whose amplitude moves from one level to another over the buffer. */
std::vector<float> glidingSine (double frequency, float fromLevel, float toLevel, int numSamples)
{
    std::vector<float> samples ((size_t) numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto level = fromLevel + (toLevel - fromLevel) * (float) i / (float) numSamples;
        samples[(size_t) i] = level * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / fs);
    }

    return samples;
}

juce::AudioBuffer<float> render (RenderHarness& harness, const std::vector<float>& input)
{
    harness.prepare();
    auto buffer = harness.signal ((int) input.size(), [&] (int i) { return input[(size_t) i]; });
    harness.render (buffer);
    return buffer;
}
} // namespace

// PUNCH in CLEAN mode (input +9 dB against the -9 dB trim, +9 dB output trim): the 3500 Hz peak
// of +4 m dB, Q 0.6, before the curve; drive 3 g + 1; -2.5 m dB make-up; blended by g against the
// filtered signal. At 3500 Hz the peak makes the filtered dry part differ from the input.
TEST (RenderStageModel, PunchFollowsItsPeakCurveMakeUpAndDriveBlend)
{
    struct Case
    {
        float amount, frequency, level;
    };

    for (const auto& c : {Case{0.5f, 3500.0f, 0.5f}, Case{1.0f, 1000.0f, 0.8f}, Case{0.2f, 3500.0f, 0.9f}})
    {
        SCOPED_TRACE (c.amount);
        RenderHarness harness (1);
        harness.set (ID::cleanMode, 2.0f);
        harness.set (ID::clipMode, 0.0f);
        harness.set (ID::inputGain, 9.0f);
        harness.set (ID::sslMix, 100.0f * c.amount);

        const auto input = glidingSine ((double) c.frequency, c.level, c.level, 9600);
        const auto output = render (harness, input);

        const auto m = (double) c.amount;
        const auto g = drive (m);
        auto peak = makeFilter (Coefficients::makePeakFilter (fs, 3500.0f, 0.6f, decibelsToGain (4.0f * c.amount)));
        const auto inputGain = decibelsToGain (9.0f), inputTrim = decibelsToGain (-9.0f);
        const auto makeUp = (double) decibelsToGain (-2.5f * c.amount);
        const auto outputTrim = (double) decibelsToGain (9.0f);
        std::vector<double> model;

        for (const auto x : input)
        {
            const auto pk = (double) peak.processSample (inputGain * x * inputTrim);
            const auto a = pk * (3.0 * g + 1.0);
            const auto y = std::tanh (a - 0.333 * a * a * a + 0.01 * a * a);
            model.push_back ((y * makeUp * g + (1.0 - g) * pk) * outputTrim);
        }

        EXPECT_LT (largestDeviation (output, model), 2.0e-5);
    }
}

// FET outside CLEAN mode: the stage works 10 x hot, scaled by f = 1 + 0.15 w_QUORTER; a peak
// follower (0.1 ms attack, 35 ms release) sets a 4:1 reduction above -20 dB, scaled by f too,
// that follows every sample; then tanh(1.1 G v f) / 1.1 with +3 dB, blended by the amount. The
// mode's pre-shaper, input trim, saturation trim and output trim are around it.
TEST (RenderStageModel, CharacterFetScalesByItsModeAndSetsItsGainEverySample)
{
    struct Case
    {
        const char* name;
        float mode, amount;
        double quorWeight, quorterWeight;
    };

    for (const auto& c : {Case{"QUOR", 0.0f, 1.0f, 1.0, 0.0}, Case{"QUORTER", 1.0f, 0.6f, 0.0, 1.0}})
    {
        SCOPED_TRACE (c.name);
        RenderHarness harness (1);
        harness.set (ID::cleanMode, c.mode);
        harness.set (ID::clipMode, 0.0f);
        harness.set (ID::fetMix, 100.0f * c.amount);

        // Bursts at three levels: the follower attacks, holds and releases within each.
        auto input = glidingSine (220.0, 0.05f, 0.05f, 14400);
        for (int i = 4800; i < 9600; ++i)
            input[(size_t) i] *= 4.0f;
        for (int i = 9600; i < 14400; ++i)
            input[(size_t) i] *= 0.3f;

        const auto output = render (harness, input);

        const auto wQ = c.quorWeight, wR = c.quorterWeight, m = (double) c.amount;
        const auto f = 1.0 + 0.15 * wR;
        const auto attack = pole (0.1), release = pole (35.0);
        const auto inputTrim = (double) decibelsToGain ((float) (3.0 * wR));
        const auto satTrim = (double) decibelsToGain ((float) (0.45 * wQ + 0.75 * wR));
        const auto outputTrim = (double) decibelsToGain ((float) (0.21 * wQ - 2.77 * wR));
        auto envelope = 0.0;
        std::vector<double> model;

        for (const auto sample : input)
        {
            auto x = (double) sample;
            x = x / (std::abs (x) * (0.16 * wR + 0.1 * wQ) + 1.0);
            x *= inputTrim;

            const auto v = 10.0 * x;
            const auto u = std::abs (v * f);
            envelope = u + (envelope - u) * (envelope < u ? attack : release);

            const auto level = juce::jmax (-100.0, 20.0 * std::log10 (envelope + 1.0e-12));
            auto gain = 1.0;

            if (level > -20.0)
            {
                const auto reductionDb = ((level + 20.0) * 0.25 - 20.0 - level) * f;
                gain = reductionDb <= -100.0 ? 0.0 : std::pow (10.0, 0.05 * reductionDb);
            }

            x = std::tanh (1.1 * gain * v * f) / 1.1 * 1.4125376 * m + (1.0 - m) * x;
            model.push_back (x * satTrim * outputTrim);
        }

        EXPECT_LT (largestDeviation (output, model), 1.0e-4);
    }
}

// TAPE at 100 % in CLEAN mode, mono, on a tone with high content whose level rises over a second,
// so the high-band follower sweeps the low-pass through its whole table (18000 Hz down to
// 12000 Hz): detector and compression step, pre-emphasis, soft clip, asymmetric saturation,
// 700 Hz high band, follower, the table's low-pass, the colour chain (de-emphasis, 4 kHz and
// 10 kHz shelves, 752 Hz and 50 Hz peaks, 80 Hz head bump) and -6.5 dB of make-up. The drift
// moves the saturation by less than 1e-7 and is left out.
TEST (RenderStageModel, TapeColourChainAndLowPassTableFollowTheirNumbers)
{
    RenderHarness harness (1);
    harness.set (ID::cleanMode, 2.0f);
    harness.set (ID::clipMode, 0.0f);
    harness.set (ID::inputGain, 9.0f);
    harness.set (ID::tapeMix, 100.0f);

    const auto low = glidingSine (300.0, 0.005f, 0.04f, 48000);
    const auto high = glidingSine (5000.0, 0.02f, 0.19f, 48000);
    std::vector<float> input (low.size());
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = low[i] + high[i];

    const auto output = render (harness, input);

    // At 100 %: drive d = 1, so saturation 1, blend 1.2, detector make-up up to 2 dB, cubic 0.07.
    auto gain = [] (double decibels) { return decibelsToGain ((float) decibels); };
    const auto sr = fs;
    auto detectorHighPass = makeFilter (Coefficients::makeHighPass (sr, 90.0f, 0.707f));
    auto preEmphasis = makeFilter (Coefficients::makeHighShelf (sr, 9500.0f, 0.707f, gain (3.5)));
    auto deEmphasis = makeFilter (Coefficients::makeHighShelf (sr, 9500.0f, 0.707f, gain (-3.0)));
    auto highBand = makeFilter (Coefficients::makeHighPass (sr, 700.0f, 0.707f));
    auto shelf4k = makeFilter (Coefficients::makeHighShelf (sr, 4000.0f, 0.707f, gain (4.0)));
    auto shelf10k = makeFilter (Coefficients::makeHighShelf (sr, 10000.0f, 0.707f, gain (-4.0)));
    auto midPeak = makeFilter (Coefficients::makePeakFilter (sr, 752.0f, 0.5f, gain (2.0)));
    auto lowPeak = makeFilter (Coefficients::makePeakFilter (sr, 50.0f, 1.0f, gain (4.0)));
    auto headBump = makeFilter (Coefficients::makePeakFilter (sr, 80.0f, 0.3f, gain (6.0)));

    std::vector<double> table (257);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = 1.0 - std::exp (-juce::MathConstants<double>::twoPi * (18000.0 - 6000.0 * (double) i / 256.0) / fs);

    const auto inputGain = decibelsToGain (9.0f), inputTrim = decibelsToGain (-9.0f);
    const auto outputTrim = (double) decibelsToGain (9.0f);
    const auto makeUp = (double) gain (-6.5);
    const auto d4 = pole (4.0), d50 = pole (50.0), d200 = pole (200.0), p05 = pole (0.5), p10 = pole (10.0);
    auto detectorEnvelope = 0.0, reductionDb = 0.0, bandEnvelope = 0.0, lowPassState = 0.0;
    auto lowPassUsed = 0.0, largestEmphasised = 0.0;
    std::vector<double> model;

    for (const auto sample : input)
    {
        const auto x = (double) (inputGain * sample * inputTrim);

        // Detector and compression step.
        const auto y = std::abs ((double) detectorHighPass.processSample ((float) x));
        const auto t = juce::jlimit (0.0, 1.0, (reductionDb - 1.0) / 5.0);
        const auto r = y > detectorEnvelope ? d4 : d50 + (3.0 - 2.0 * t) * t * t * (d200 - d50);
        detectorEnvelope = (1.0 - r) * y + r * detectorEnvelope;
        const auto level = detectorEnvelope > 0.0 ? juce::jmax (-160.0, 20.0 * std::log10 (detectorEnvelope)) : -160.0;
        const auto threshold = -40.0;
        reductionDb = level > threshold ? juce::jlimit (0.0, 60.0, 0.75 * (level - threshold)) : 0.0;
        const auto detectorGain = (double) gain (-reductionDb) * (double) gain (juce::jmin (2.0, reductionDb / 2.0));
        const auto gx = detectorGain * x;
        const auto pre = x + 0.23 * (gx - 0.07 * gx * gx * gx - x);

        // Saturating high band.
        const auto p = (double) preEmphasis.processSample ((float) pre);
        const auto clipped = std::abs (p) > 0.25 ? p - 0.006 * p * p * p : p;
        largestEmphasised = juce::jmax (largestEmphasised, std::abs (p));
        const auto driven = 5.0 * clipped;
        const auto w = driven > 0.0 ? std::tanh (driven) : std::tanh (0.8 * driven);
        const auto h = (double) highBand.processSample ((float) w);
        const auto w2 = 0.1 * (h - 0.04 * h * h * h) + 0.9 * h + (w - h);

        // The follower sets the low-pass amount and its place in the table.
        bandEnvelope += (std::abs (w2) > bandEnvelope ? 1.0 - p05 : 1.0 - p10) * (std::abs (w2) - bandEnvelope);
        const auto lp = bandEnvelope > 0.3 ? juce::jlimit (0.0, 0.08, (bandEnvelope - 0.3) * 0.3) : 0.0;
        const auto position = lp * 3200.0;
        const auto j = juce::jlimit (0, 255, (int) position);
        const auto k = table[(size_t) j] + (position - j) * (table[(size_t) j + 1] - table[(size_t) j]);
        lowPassUsed = juce::jmax (lowPassUsed, position);

        // Colour chain, one-pole low-pass and make-up.
        auto v = -0.2 * p + 1.2 * w2;
        v = (double) deEmphasis.processSample ((float) v);
        v = (double) shelf4k.processSample ((float) v);
        v = (double) midPeak.processSample ((float) v);
        v = (double) shelf10k.processSample ((float) v);
        const auto lo = (double) lowPeak.processSample ((float) v);
        const auto colour = (double) headBump.processSample ((float) lo);
        lowPassState += k * (colour - lowPassState);
        const auto out = ((1.0 - lp) * colour + lp * lowPassState) * makeUp;

        model.push_back (out * outputTrim);
    }

    ASSERT_GT (lowPassUsed, 255.0); // the follower swept the table to its end
    // The soft clip above 0.25 steps by 1e-4, and float rounding can put a sample on either side
    // of it; below it the render follows the model to rounding.
    ASSERT_LT (largestEmphasised, 0.25);
    // Float rounding in the detector and the saturation leaves the render within about 6e-4 of
    // the model; a table running the other way (12000 Hz up to 18000 Hz) is off by 1e-2.
    EXPECT_LT (largestDeviation (output, model), 2.0e-3);
}
