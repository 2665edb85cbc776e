/*
 * Drives the stereo LED meter from a 16 ms timer. Each tick loads the processor's output peaks and
 * lets each displayed level rise at once or fall by at most fallPerTick. It repaints only when the
 * bitmask of lit LEDs changes. LED rectangles are computed in layoutLeds, on resize or lazily on
 * the first paint, and paint compares each level with the LED's threshold directly.
 */
#include "ui/LEDBar.h"

#include "engine/HalQuorvelAudioProcessor.h"

namespace
{
constexpr int frameIntervalMs = 16;

/** 15 LEDs of 17 pixels and 14 gaps of 1.5 pixels. */
constexpr float fullColumnHeight = 276.0f;
constexpr float fullLedSize = 17.0f;
constexpr float fullGap = 1.5f;

const juce::Colour& getLitColour (int ledIndex)
{
    static const auto white = juce::Colour::fromString ("FFFFFFFF");
    static const auto pink = juce::Colour::fromString ("FFD864AC");
    static const auto red = juce::Colour::fromString ("FFC01C2C");

    // LED 14, the top, has one colour, LEDs 11 to 13 a second and the rest a third.
    if (ledIndex >= 14)
        return red;

    return ledIndex >= 11 ? pink : white;
}

const juce::Colour& getUnlitColour()
{
    static const auto grey = juce::Colour::fromString ("FF4c4c4c");
    return grey;
}
} // namespace

LEDBar::LEDBar (HalQuorvelAudioProcessor& processorToMeter) : processor (processorToMeter)
{
    startTimer (frameIntervalMs);
}

LEDBar::~LEDBar() { stopTimer(); }

int LEDBar::computeLitMask() const
{
    int mask = 0;

    for (int i = 0; i < numLeds; ++i)
    {
        // Left LEDs take bits 0 to 14 and right LEDs bits 15 to 29, so the mask fits in an int.
        if (levelLeft >= thresholds[(size_t) i])
            mask |= 1 << i;

        if (levelRight >= thresholds[(size_t) i])
            mask |= 1 << (numLeds + i);
    }

    return mask;
}

void LEDBar::timerCallback()
{
    const auto newLeft = processor.outputPeakDb[0].load();
    // A mono processor has no channel 1, so its single level is shown in both columns.
    const auto newRight = processor.getTotalNumOutputChannels() > 1 ? processor.outputPeakDb[1].load() : newLeft;

    // Example: displayed -10 dB, incoming -30 dB gives -12 dB after one tick; an incoming -5 dB
    // replaces the display at once.
    const auto follow = [this] (float displayed, float incoming)
    { return incoming >= displayed ? incoming : juce::jmax (displayed - fallPerTick, incoming); };

    levelLeft = follow (levelLeft, newLeft);
    levelRight = follow (levelRight, newRight);

    if (const auto mask = computeLitMask(); mask != litMask)
    {
        litMask = mask;
        repaint();
    }
}

void LEDBar::resized()
{
    layoutLeds();
    // Forget what was lit, so the next tick repaints the new layout whenever anything is lit.
    litMask = 0;
    repaint();
}

void LEDBar::layoutLeds()
{
    const auto width = (float) getWidth();
    // Two pixels are reserved, one at each edge, and the +1 offsets below shift the LEDs past the
    // top and left one.
    const auto height = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
    // The LEDs shrink to fit but never grow past full size. Example: a height of 140 gives 138
    // usable, scale 0.5, LEDs of 8.5 and gaps of 0.75, filling 138 exactly so topY is 1.
    const auto scale = juce::jmin (height / fullColumnHeight, 1.0f);

    const auto ledSize = fullLedSize * scale;
    const auto gap = fullGap * scale;
    const auto step = ledSize + gap;

    const auto leftX = (juce::jmax (width - 2.0f, 0.0f) - (2.0f * ledSize + gap)) / 2.0f + 1.0f;
    const auto rightX = leftX + ledSize + gap;
    const auto topY = (height - (14.0f * gap + 15.0f * ledSize)) / 2.0f + 1.0f;

    for (int i = 0; i < numLeds; ++i)
    {
        // Index 0 is placed lowest: LED i sits numLeds - 1 - i steps below the top.
        const auto y = topY + (float) (numLeds - 1 - i) * step;
        leftLeds[(size_t) i] = {leftX, y, ledSize, ledSize};
        rightLeds[(size_t) i] = {rightX, y, ledSize, ledSize};
    }

    layoutValid = true;
}

void LEDBar::paint (juce::Graphics& g)
{
    if (!layoutValid)
        layoutLeds();

    for (int i = 0; i < numLeds; ++i)
    {
        const auto index = (size_t) i;

        // Painting checks the levels themselves instead of litMask, so it matches the current
        // levels even right after a resize has cleared the mask.
        g.setColour (levelLeft >= thresholds[index] ? getLitColour (i) : getUnlitColour());
        g.fillEllipse (leftLeds[index]);

        g.setColour (levelRight >= thresholds[index] ? getLitColour (i) : getUnlitColour());
        g.fillEllipse (rightLeds[index]);
    }
}
