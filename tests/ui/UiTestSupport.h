#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Helpers for the widget tests: pictures of components rendered in-process, made-up mouse
    events, a repaint counter and a way to let deferred calls run. None needs a display. */
namespace UiTestSupport
{
/** The component painted into a new ARGB image of its own size. */
inline juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** An image of the given size filled with one colour, and something to paint into it. */
inline juce::Image makeFilledImage (int width, int height, juce::Colour fill)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (fill);
    return image;
}

/** True when any pixel of the image satisfies the test. */
inline bool anyPixel (const juce::Image& image, const std::function<bool (juce::Colour)>& test)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (test (image.getPixelAt (x, y)))
                return true;

    return false;
}

/** The largest of red, green and blue over all pixels. */
inline int brightestChannel (const juce::Image& image)
{
    int brightest = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            brightest = juce::jmax (brightest, (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue());
        }

    return brightest;
}

/** True when both images have the same size and the same pixels. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

/** A mouse event on component at position, as if it had just happened. */
inline juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position,
                                        juce::ModifierKeys modifiers, juce::Point<float> mouseDownPosition,
                                        int numberOfClicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, mouseDownPosition, now, numberOfClicks, position != mouseDownPosition);
}

inline juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position,
                                        juce::ModifierKeys modifiers = {})
{
    return makeMouseEvent (component, position, modifiers, position);
}

/** Lets the message loop run for a while, so that deferred calls and posted messages arrive. */
inline void runMessageLoop (int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Counts the repaints of the component it is attached to (a component must be visible for its
    repaints to arrive). Attach with component.setCachedComponentImage (new RepaintCounter (count)). */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    explicit RepaintCounter (int& counter) : count (counter) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return false;
    }
    void releaseResources() override {}

private:
    int& count;
};

/** Writes a picture into the build folder, where people look for it after a test run. */
inline bool writePngToBuildFolder (const juce::Image& image, const juce::String& fileName)
{
    const auto file = juce::File (QUORVEL_BUILD_DIR).getChildFile (fileName);
    file.deleteFile();
    juce::FileOutputStream stream (file);

    if (!stream.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, stream);
}

/** The millisecond counter as it was the given time ago, for fades that measure real time. */
inline juce::uint32 millisecondsAgo (int milliseconds)
{
    return juce::Time::getMillisecondCounter() - (juce::uint32) milliseconds;
}
} // namespace UiTestSupport
