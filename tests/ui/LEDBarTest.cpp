/*
 * Checks LEDBar, a two-column level meter that reads the processor's outputPeakDb atomics. The
 * tests write levels through publish and call timerCallback by hand rather than waiting for the 16
 * ms timer. They then read litMask, whose lowest numLeds bits are the left column and whose next
 * numLeds bits are the right, with bit 0 as the bottom LED. The cases cover the dB thresholds, the
 * mono mirroring, the decay rule, repainting only on change, the layout scaling and the painted
 * colours.
 */
#include "UiTestSupport.h"

#include "engine/HalQuorvelAudioProcessor.h"
#include "ui/LEDBar.h"

#include <gtest/gtest.h>

using namespace UiTestSupport;

namespace
{
// Mask covering one column's bits; lowest (n) below builds the bottom n of them, e.g. lowest (3)
// is binary 111.
constexpr int allLeds = (1 << LEDBar::numLeds) - 1;

int leftMask (int mask) { return mask & allLeds; }
// The right column's bits sit just above the left column's, so they are shifted down before
// masking.
int rightMask (int mask) { return (mask >> LEDBar::numLeds) & allLeds; }

/** A mask of the lowest n LEDs of one column. */
int lowest (int n) { return (1 << n) - 1; }

// The meter reads these on its next tick: left from channel 0, right from channel 1.
void publish (HalQuorvelAudioProcessor& processor, float left, float right)
{
    processor.outputPeakDb[0].store (left);
    processor.outputPeakDb[1].store (right);
}

// An ASSERT inside a void helper only returns from the helper, so the test rechecks the channel
// count itself.
void makeMono (HalQuorvelAudioProcessor& processor)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor.setBusesLayout (mono));
}
} // namespace

TEST (LEDBar, NewMeterAndSilenceLightNothing)
{
    HalQuorvelAudioProcessor processor;
    LEDBar meter (processor);

    EXPECT_TRUE (meter.isTimerRunning());
    EXPECT_EQ (meter.getTimerInterval(), 16);
    EXPECT_EQ (meter.litMask, 0);

    meter.timerCallback();
    EXPECT_EQ (meter.litMask, 0);
    EXPECT_FLOAT_EQ (meter.levelLeft, -100.0f);
}

TEST (LEDBar, SegmentsForGivenLevels)
{
    struct Case
    {
        float levelDb;
        int litLeds;
    };

    // The edges are pinned from both sides: -65 lights the first LED and -65.1 lights none, and
    // -0.5 lights all 15 while -0.6 stops at 14. Levels above 0 dB stay at 15.
    const Case cases[] = {
        {-120.0f, 0}, {-65.1f, 0}, {-65.0f, 1}, {-40.0f, 4}, {-18.0f, 9},
        {-10.5f, 11}, {-3.0f, 14}, {-0.6f, 14}, {-0.5f, 15}, {6.0f, 15},
    };

    for (const auto& c : cases)
    {
        HalQuorvelAudioProcessor processor;
        LEDBar meter (processor);
        publish (processor, c.levelDb, -100.0f);
        meter.timerCallback();

        EXPECT_EQ (leftMask (meter.litMask), lowest (c.litLeds)) << c.levelDb << " dB";
        EXPECT_EQ (rightMask (meter.litMask), 0);
    }
}

TEST (LEDBar, MonoProcessorShowsChannelZeroInBothColumns)
{
    HalQuorvelAudioProcessor processor;
    makeMono (processor);
    ASSERT_EQ (processor.getTotalNumOutputChannels(), 1);

    LEDBar meter (processor);
    // Only channel 0 is read in mono, so -12 lights 11 LEDs in both columns although -100 was
    // published for the right.
    publish (processor, -12.0f, -100.0f);
    meter.timerCallback();

    EXPECT_EQ (leftMask (meter.litMask), lowest (11));
    EXPECT_EQ (rightMask (meter.litMask), lowest (11));
}

TEST (LEDBar, LevelRisesAtOnceAndFallsTwoDecibelsPerTick)
{
    HalQuorvelAudioProcessor processor;
    LEDBar meter (processor);

    // The right column starts at -40 so the same run can also check the decay floor.
    publish (processor, -3.0f, -40.0f);
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.levelLeft, -3.0f);
    EXPECT_EQ (leftMask (meter.litMask), lowest (14));

    publish (processor, -100.0f, -41.0f);

    // From -3, each tick subtracts 2 dB while the input stays lower. The LED counts follow the
    // same thresholds as above, e.g. -11 still lights 11 and -13 lights 10.
    const float expected[] = {-5.0f, -7.0f, -9.0f, -11.0f, -13.0f};
    const int expectedLit[] = {13, 13, 12, 11, 10};

    for (size_t tick = 0; tick < std::size (expected); ++tick)
    {
        meter.timerCallback();
        EXPECT_FLOAT_EQ (meter.levelLeft, expected[tick]);
        EXPECT_EQ (leftMask (meter.litMask), lowest (expectedLit[tick])) << "tick " << tick;
    }

    // Never below the input: -40 falls to -41 in one tick, not -42.
    EXPECT_FLOAT_EQ (meter.levelRight, -41.0f);
}

TEST (LEDBar, RepaintsOnlyWhenTheLitSetChanges)
{
    HalQuorvelAudioProcessor processor;
    LEDBar meter (processor);
    meter.setSize (40, 280);
    meter.setVisible (true);

    int repaints = 0;
    meter.setCachedComponentImage (new RepaintCounter (repaints));
    // Cleared after installing the counter, so only repaints caused by ticks are counted.
    repaints = 0;

    publish (processor, -20.0f, -20.0f);
    meter.timerCallback();
    EXPECT_EQ (repaints, 1);

    // The level is unchanged, so the lit set is the same and these five ticks must not repaint.
    for (int tick = 0; tick < 5; ++tick)
        meter.timerCallback();

    EXPECT_EQ (repaints, 1);

    // -14 lights more left LEDs, so the lit set changes and exactly one more repaint follows.
    publish (processor, -14.0f, -20.0f);
    meter.timerCallback();
    EXPECT_EQ (repaints, 2);

    meter.setCachedComponentImage (nullptr);
}

TEST (LEDBar, LayoutScalesBelowFullHeight)
{
    struct Case
    {
        int height;
        float ledSize;
        float gap;
    };

    // Full size needs 276 px of height plus 2. At 278 or taller, LEDs are 17 px with 1.5 px gaps.
    // At 140, both shrink by 138/276, which is the height minus 2 over 276. Heights of 2 or less
    // give zero sizes.
    const Case cases[] = {
        {278, 17.0f, 1.5f}, {400, 17.0f, 1.5f}, {140, 17.0f * 138.0f / 276.0f, 1.5f * 138.0f / 276.0f},
        {2, 0.0f, 0.0f},    {0, 0.0f, 0.0f},
    };

    for (const auto& c : cases)
    {
        HalQuorvelAudioProcessor processor;
        LEDBar meter (processor);
        meter.setSize (50, c.height);

        ASSERT_TRUE (meter.layoutValid);
        // Index 0 is the bottom LED: its top sits one gap below the bottom of index 1.
        const auto& bottomLeft = meter.leftLeds[0];
        const auto& nextLeft = meter.leftLeds[1];
        const auto& bottomRight = meter.rightLeds[0];

        EXPECT_NEAR (bottomLeft.getWidth(), c.ledSize, 1.0e-4f) << "height " << c.height;
        EXPECT_NEAR (bottomLeft.getHeight(), c.ledSize, 1.0e-4f);
        EXPECT_NEAR (bottomLeft.getY() - nextLeft.getBottom(), c.gap, 1.0e-4f);
        EXPECT_NEAR (bottomRight.getX() - bottomLeft.getRight(), c.gap, 1.0e-4f);
        // The pair of columns is centred.
        EXPECT_NEAR (bottomLeft.getX() - 0.0f, 50.0f - bottomRight.getRight(), 1.0e-3f);
    }
}

TEST (LEDBar, PaintsLitAndUnlitColours)
{
    HalQuorvelAudioProcessor processor;
    LEDBar meter (processor);
    meter.setSize (40, 278);
    // -0.5 lights all 15 left LEDs, and -16 lights the lowest 9 right LEDs, so rightLeds[8] is lit
    // and rightLeds[9] is not.
    publish (processor, -0.5f, -16.0f);
    meter.timerCallback();

    const auto picture = snapshot (meter);
    const auto centreOf = [&] (const juce::Rectangle<float>& led)
    { return picture.getPixelAt ((int) led.getCentreX(), (int) led.getCentreY()); };

    EXPECT_EQ (centreOf (meter.leftLeds[0]).getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (centreOf (meter.leftLeds[12]).getARGB(), 0xFFD864ACu);
    EXPECT_EQ (centreOf (meter.leftLeds[14]).getARGB(), 0xFFC01C2Cu);
    EXPECT_EQ (centreOf (meter.rightLeds[8]).getARGB(), 0xFFFFFFFFu);
    // Unlit LEDs use the same ARGB value as getPanelGreyColour.
    EXPECT_EQ (centreOf (meter.rightLeds[9]).getARGB(), 0xFF4C4C4Cu);
    EXPECT_EQ (picture.getPixelAt (1, 1).getAlpha(), 0) << "no background";
}
