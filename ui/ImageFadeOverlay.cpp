#include "ui/ImageFadeOverlay.h"

namespace
{
constexpr int fadeLengthMs = 150;
constexpr int frameIntervalMs = 16;
} // namespace

ImageFadeOverlay::ImageFadeOverlay()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

ImageFadeOverlay::~ImageFadeOverlay() { stopTimer(); }

void ImageFadeOverlay::setImage (juce::Image newImage)
{
    image = std::move (newImage);
    repaint();
}

void ImageFadeOverlay::setImageOpacity (float newOpacity)
{
    opacity = juce::jlimit (0.0f, 1.0f, newOpacity);
    stopTimer();
    repaint();
}

void ImageFadeOverlay::fadeTo (bool visible)
{
    const auto target = visible ? 1.0f : 0.0f;

    // While a fade runs, where it is heading counts, not where it is: a fade turned back before
    // its first tick must not run on to the old target.
    const auto heading = isTimerRunning() ? fadeTargetOpacity : opacity;

    if (juce::approximatelyEqual (heading, target))
        return;

    fadeStartOpacity = opacity;
    fadeTargetOpacity = target;
    fadeStartMs = (int) juce::Time::getMillisecondCounter();
    fadeDurationMs = fadeLengthMs;
    startTimer (frameIntervalMs);
}

void ImageFadeOverlay::paint (juce::Graphics& g)
{
    if (image.isNull() || opacity <= 0.001f)
        return;

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.setOpacity (opacity);
    g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
}

void ImageFadeOverlay::timerCallback()
{
    float t = 1.0f;

    if (fadeDurationMs > 0)
    {
        // Unsigned subtraction, so the counter wrapping round does not break a running fade.
        const auto elapsedMs = juce::Time::getMillisecondCounter() - (juce::uint32) fadeStartMs;
        t = juce::jlimit (0.0f, 1.0f, (float) elapsedMs / (float) fadeDurationMs);
    }

    const auto s = (3.0f - 2.0f * t) * t * t;
    opacity = fadeStartOpacity + (fadeTargetOpacity - fadeStartOpacity) * s;

    if (s >= 1.0f)
        stopTimer();

    repaint();
}
