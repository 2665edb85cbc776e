// The start of the chain: the character pre-shaper over the whole block, then per channel the
// input gain and trim, the input high-pass and low-pass, and the TILT or CLARITY tone stage.

#include "engine/render/BlockSettings.h"
#include "engine/render/CutFilterCorner.h"

#include <cmath>

void HalQuorvelAudioProcessor::applyCharacterPreShaper (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    // A soft x / (k |x| + 1) knee whose strength follows the mode: 0.1 in QUOR, 0.16 in QUORTER,
    // none in CLEAN (x / 1 leaves every sample as it was).
    const auto& quorter = block.quorterWeight;
    const auto& quor = block.quorWeight;
    const auto constantKnee = !quorter.isRamp && !quor.isRamp;
    const auto knee = 0.16f * quorter.value + 0.1f * quor.value;

    for (int c = 0; c < block.numChannels; ++c)
    {
        auto* x = buffer.getWritePointer (c);

        if (constantKnee)
        {
            for (int i = 0; i < block.numSamples; ++i)
                x[i] = x[i] / (std::abs (x[i]) * knee + 1.0f);
        }
        else
        {
            for (int i = 0; i < block.numSamples; ++i)
                x[i] = x[i] / (std::abs (x[i]) * (0.16f * quorter.valueAt (i) + 0.1f * quor.valueAt (i)) + 1.0f);
        }
    }
}

void HalQuorvelAudioProcessor::processInputStage (float* samples, int channel, const BlockSettings& block)
{
    auto& highPass = inputHighPass[(size_t) channel];
    auto& lowPass = inputLowPass[(size_t) channel];
    const auto highestCorner = block.maxCutFrequency;
    const auto q = block.inputHighPassQ;

    for (int i = 0; i < block.numSamples; ++i)
    {
        auto x = block.inputGain.valueAt (i) * samples[i] * block.inputTrim.valueAt (i);

        // Both filters always run, so switching one on fades in a filter that is already
        // settled; its weight decides how much of it is heard.
        CutFilterCorner::set (highPass, CutFilterCorner::limit (block.lowCutFreq.valueAt (i), highestCorner), q);
        const auto highPassed = highPass.processSample (0, x);
        x = x + (highPassed - x) * block.lowCutOn.valueAt (i);

        CutFilterCorner::set (lowPass, CutFilterCorner::limit (block.highCutFreq.valueAt (i), highestCorner));
        const auto lowPassed = lowPass.processSample (0, x);
        x = x + (lowPassed - x) * block.highCutOn.valueAt (i);

        samples[i] = x;
    }

    if (block.toneRuns)
        processToneStage (samples, channel, block);
}

void HalQuorvelAudioProcessor::processToneStage (float* samples, int channel, const BlockSettings& block)
{
    const auto c = (size_t) channel;
    auto& brightLow = tiltBrightLowShelf[c];
    auto& brightHigh = tiltBrightHighShelf[c];
    auto& darkLow = tiltDarkLowShelf[c];
    auto& darkHigh = tiltDarkHighShelf[c];
    auto& clarityBright = clarityBrightShelf[c];
    auto& clarityDark = clarityDarkShelf[c];

    // Each character runs both its bright and its dark chain whatever the tilt's sign, so the
    // filter states stay warm when the tilt crosses zero.
    auto tiltValue = [&] (float x, float up, float down)
    {
        const auto bright = brightHigh.processSample (brightLow.processSample (x));
        const auto dark = darkHigh.processSample (darkLow.processSample (x));
        return x + up * (bright - x) + down * (dark - x);
    };

    auto clarityValue = [&] (float x, float up, float down)
    {
        const auto bright = clarityBright.processSample (x);
        const auto dark = clarityDark.processSample (x);
        return x + up * (bright - x) + down * (dark - x);
    };

    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto t = block.tone.valueAt (i);
        const auto up = juce::jlimit (0.0f, 1.0f, t / 12.0f);
        const auto down = juce::jlimit (0.0f, 1.0f, -t / 12.0f);
        const auto x = samples[i];

        switch (block.tonePosition)
        {
            case BlockSettings::TonePosition::tilt:
                samples[i] = tiltValue (x, up, down);
                break;

            case BlockSettings::TonePosition::clarity:
                samples[i] = clarityValue (x, up, down);
                break;

            case BlockSettings::TonePosition::crossfade:
            {
                const auto k = block.clarityWeight.valueAt (i);
                const auto tilt = tiltValue (x, up, down);
                const auto clarity = clarityValue (x, up, down);
                samples[i] = (1.0f - k) * tilt + k * clarity;
                break;
            }
        }
    }
}
