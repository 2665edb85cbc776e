#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class HalQuorvelAudioProcessor;

/** The output level meter: two columns of 15 round LEDs (left for output channel 0, right for
    channel 1; a mono processor shows channel 0 in both), lit from the bottom up against fixed
    dBFS thresholds. A displayed level rises at once and falls 2 dB per 16 ms tick. It repaints only
    when the set of lit LEDs changes.

    It reads the processor's published peak levels with atomic loads; the processor must outlive it.
*/
class LEDBar : public juce::Component, public juce::Timer
{
public:
    static constexpr int numLeds = 15;

    explicit LEDBar (HalQuorvelAudioProcessor& processorToMeter);
    ~LEDBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** Bit i: left LED i lit; bit 15 + i: right LED i lit. */
    int computeLitMask() const;

    HalQuorvelAudioProcessor& processor;
    /** LED i (0 = bottom) lights when the level is at or above thresholds[i]. */
    const std::array<float, numLeds> thresholds{-65.0f, -50.0f, -45.0f, -40.0f, -35.0f, -30.0f, -26.0f, -22.0f,
                                                -18.0f, -15.0f, -12.0f, -10.0f, -7.0f,  -3.0f,  -0.5f};
    bool layoutValid = false;
    std::array<juce::Rectangle<float>, numLeds> leftLeds{}, rightLeds{};
    int litMask = 0;
    float levelLeft = -100.0f;
    float levelRight = -100.0f;
    float fallPerTick = 2.0f;

private:
    void layoutLeds();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LEDBar)
};
