/*
 * Checks three overlay components, driving their timers by hand instead of waiting.
 * ImageFadeOverlay moves an image's opacity along a smoothstep curve over a 150 ms fade. The tests
 * backdate its fadeStartMs with millisecondsAgo so that one tick lands at a chosen point.
 * EphemeralOverlay flashes, shows and hides a filled rounded rectangle, stepping its component
 * alpha once per 1/60 s tick, so the tests count ticks rather than time. InfoPanel is checked only
 * by painting it.
 */
#include "UiTestSupport.h"

#include "ui/EphemeralOverlay.h"
#include "ui/ImageFadeOverlay.h"
#include "ui/InfoPanel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace UiTestSupport;

namespace
{
/** Runs an overlay's timer by hand until it stops, recording the alpha after each tick. */
std::vector<float> runUntilStopped (EphemeralOverlay& overlay, int maxTicks = 1000)
{
    std::vector<float> alphas;

    // maxTicks bounds the loop, so an overlay whose timer never stops fails the test instead of
    // hanging it.
    for (int tick = 0; tick < maxTicks && overlay.isTimerRunning(); ++tick)
    {
        overlay.timerCallback();
        alphas.push_back (overlay.getAlpha());
    }

    return alphas;
}

/** Ticks at which the overlay turned from fading in to fading out. */
int countPeaks (const std::vector<float>& alphas)
{
    int peaks = 0;

    // A peak is a strict local maximum, so a flat top of equal alphas would not count, and neither
    // end of the vector can be one.
    for (size_t i = 1; i + 1 < alphas.size(); ++i)
        if (alphas[i] > alphas[i - 1] && alphas[i + 1] < alphas[i])
            ++peaks;

    return peaks;
}

// The two halves are different colours, so the scaling and centring can be read from the snapshot.
juce::Image makeTwoColourImage()
{
    juce::Image image (juce::Image::ARGB, 20, 10, false, juce::SoftwareImageType());
    image.clear ({0, 0, 10, 10}, juce::Colours::red);
    image.clear ({10, 0, 10, 10}, juce::Colours::blue);
    return image;
}
} // namespace

//==============================================================================
TEST (ImageFadeOverlay, FadesAlongASmoothstepCurve)
{
    ImageFadeOverlay overlay;
    overlay.fadeTo (true);
    ASSERT_TRUE (overlay.isTimerRunning());
    EXPECT_EQ (overlay.getTimerInterval(), 16);

    struct Case
    {
        int elapsedMs;
        float expectedOpacity;
    };

    // s = (3 - 2t) t^2: a third of the way gives 7 / 27.
    const Case cases[] = {{0, 0.0f}, {50, 0.259f}, {75, 0.5f}, {120, 0.896f}};

    // Each case backdates the fade start so the next tick sees that much elapsed time. For
    // example, 120 ms of 150 is t = 0.8, and (3 - 1.6) * 0.64 = 0.896.
    for (const auto& c : cases)
    {
        overlay.fadeStartMs = (int) millisecondsAgo (c.elapsedMs);
        overlay.timerCallback();
        EXPECT_NEAR (overlay.opacity, c.expectedOpacity, 0.02f) << c.elapsedMs << " ms";
        EXPECT_TRUE (overlay.isTimerRunning());
    }

    // At the full 150 ms the fade lands exactly on its target and stops its timer.
    overlay.fadeStartMs = (int) millisecondsAgo (150);
    overlay.timerCallback();
    EXPECT_FLOAT_EQ (overlay.opacity, 1.0f);
    EXPECT_FALSE (overlay.isTimerRunning());
}

TEST (ImageFadeOverlay, FadeToTheOpacityItHasStartsNoTimer)
{
    ImageFadeOverlay overlay;
    // The overlay is already at opacity 0, so fading to hidden has nothing to do.
    overlay.fadeTo (false);
    EXPECT_FALSE (overlay.isTimerRunning());

    overlay.setImageOpacity (1.0f);
    overlay.fadeTo (true);
    EXPECT_FALSE (overlay.isTimerRunning());

    // A fade started during another one starts from the opacity reached.
    overlay.setImageOpacity (0.3f);
    overlay.fadeTo (false);
    EXPECT_FLOAT_EQ (overlay.fadeStartOpacity, 0.3f);
    EXPECT_FLOAT_EQ (overlay.fadeTargetOpacity, 0.0f);

    // setImageOpacity clamps to 1 and stops the fade that the previous fadeTo started.
    overlay.setImageOpacity (7.0f);
    EXPECT_FLOAT_EQ (overlay.opacity, 1.0f);
    EXPECT_FALSE (overlay.isTimerRunning());
}

TEST (ImageFadeOverlay, AFadeTurnedBackBeforeItsFirstTickEndsAtTheNewTarget)
{
    for (const auto startVisible : {true, false})
    {
        SCOPED_TRACE (startVisible ? "from 1" : "from 0");
        ImageFadeOverlay overlay;
        overlay.setImageOpacity (startVisible ? 1.0f : 0.0f);

        // The direction is reversed before any tick, so the second target must win and the full
        // duration must land exactly on it.
        overlay.fadeTo (!startVisible);
        overlay.fadeTo (startVisible);
        EXPECT_FLOAT_EQ (overlay.fadeTargetOpacity, startVisible ? 1.0f : 0.0f);

        overlay.fadeStartMs = (int) millisecondsAgo (150);
        overlay.timerCallback();
        EXPECT_FLOAT_EQ (overlay.opacity, startVisible ? 1.0f : 0.0f);
        EXPECT_FALSE (overlay.isTimerRunning());
    }

    // A second call towards the running fade's target lets that fade go on as it was.
    ImageFadeOverlay overlay;
    overlay.fadeTo (true);
    overlay.fadeStartMs = (int) millisecondsAgo (75);
    overlay.timerCallback();
    const auto startedMs = overlay.fadeStartMs;
    // With the target unchanged, the start time and the start opacity of 0 are kept rather than
    // restarted from the 0.5 already reached.
    overlay.fadeTo (true);
    EXPECT_EQ (overlay.fadeStartMs, startedMs);
    EXPECT_FLOAT_EQ (overlay.fadeStartOpacity, 0.0f);
    EXPECT_TRUE (overlay.isTimerRunning());
}

TEST (ImageFadeOverlay, FillsItsBoundsAtItsOpacityAndIgnoresTheMouse)
{
    ImageFadeOverlay overlay;
    overlay.setSize (40, 40);
    overlay.setImage (makeTwoColourImage());

    // The overlay is not opaque, so whatever is behind it still has to be painted.
    EXPECT_FALSE (overlay.isOpaque());
    bool clicks = true, childClicks = true;
    overlay.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);

    // At opacity 0, nothing at all is drawn.
    EXPECT_FALSE (anyPixel (snapshot (overlay), [] (juce::Colour c) { return c.getAlpha() > 0; }));

    // Scaled by 4 to cover the height, the 80-pixel-wide picture is centred: red left, blue right.
    overlay.setImageOpacity (1.0f);
    auto picture = snapshot (overlay);
    EXPECT_EQ (picture.getPixelAt (5, 20), juce::Colours::red);
    EXPECT_EQ (picture.getPixelAt (35, 20), juce::Colours::blue);
    // The top row is filled too, because the scaled image covers the full height.
    EXPECT_EQ (picture.getPixelAt (20, 0).getAlpha(), 255);

    overlay.setImageOpacity (0.5f);
    picture = snapshot (overlay);
    // Half opacity gives alpha of about 128 on the drawn image.
    EXPECT_NEAR (picture.getPixelAt (5, 20).getAlpha(), 128, 1);
}

//==============================================================================
TEST (EphemeralOverlay, StartsHiddenAndTransparentToTheMouse)
{
    EphemeralOverlay overlay;

    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    bool clicks = true, childClicks = true;
    overlay.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
}

TEST (EphemeralOverlay, FlashRepeatsThenHides)
{
    for (const auto repeats : {1, 2, 3})
    {
        EphemeralOverlay overlay;
        // Fade in over 60 ms, fade out over 260 ms, peak alpha 0.4, repeated the given number of
        // times.
        overlay.flash (60, 260, 0.4f, repeats);

        EXPECT_TRUE (overlay.isVisible());
        EXPECT_EQ (overlay.getTimerInterval(), 16);

        const auto alphas = runUntilStopped (overlay);

        EXPECT_EQ (countPeaks (alphas), repeats);
        EXPECT_NEAR (*std::max_element (alphas.begin(), alphas.end()), 0.4f, 0.005f);
        EXPECT_FALSE (overlay.isVisible());
        EXPECT_EQ (overlay.getAlpha(), 0.0f);
        // When the flash finishes, repeatCount has been counted down to 0.
        EXPECT_EQ (overlay.repeatCount, 0);

        // 60 ms in and 260 ms out are 4 and 16 ticks of 1/60 s, per cycle.
        EXPECT_EQ ((int) alphas.size(), repeats * 20);
    }
}

TEST (EphemeralOverlay, ShowFadesFromTheAlphaShowingAndHolds)
{
    EphemeralOverlay overlay;
    // The target above 1 is clamped, and after show the overlay stays visible at alpha 1 with its
    // timer stopped.
    overlay.show (1.5f);
    runUntilStopped (overlay);

    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FLOAT_EQ (overlay.getAlpha(), 1.0f);
    EXPECT_FALSE (overlay.isTimerRunning());

    EphemeralOverlay dimmed;
    dimmed.setVisible (true);
    dimmed.setAlpha (0.4f);
    dimmed.show (1.0f);

    // show starts from the alpha already showing, not from 0.
    EXPECT_NEAR (dimmed.startOpacity, 0.4f, 0.003f);
    dimmed.timerCallback();
    // One tick of a 150 ms fade from 0.4 towards 1.
    EXPECT_NEAR (dimmed.getAlpha(), 0.4f + 0.6f * (1.0f / 60.0f) / 0.15f, 0.005f);

    const auto alphas = runUntilStopped (dimmed);
    // The alpha never decreases while showing.
    EXPECT_TRUE (std::is_sorted (alphas.begin(), alphas.end()));
    EXPECT_FLOAT_EQ (dimmed.getAlpha(), 1.0f);
}

TEST (EphemeralOverlay, HideOnAnInvisibleOverlayHidesAtOnce)
{
    EphemeralOverlay overlay;
    overlay.hide();

    EXPECT_FALSE (overlay.isTimerRunning());
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);

    // Visible but transparent counts as hidden too.
    overlay.setVisible (true);
    // With alpha 0 there is nothing to fade, so hide drops visibility at once without starting the
    // timer.
    overlay.hide();
    EXPECT_FALSE (overlay.isTimerRunning());
    EXPECT_FALSE (overlay.isVisible());
}

TEST (EphemeralOverlay, HideDuringAFlashFadesOutFromTheAlphaReached)
{
    EphemeralOverlay overlay;
    overlay.flash (60, 260, 0.8f, 3);

    // Three of the four fade-in ticks of a 60 ms ramp to 0.8.
    for (int tick = 0; tick < 3; ++tick)
        overlay.timerCallback();

    const auto reached = overlay.getAlpha();
    ASSERT_GT (reached, 0.3f);

    overlay.hide();
    // hide switches to hidingMode starting from the alpha reached, not from the flash's peak.
    EXPECT_EQ (overlay.mode, EphemeralOverlay::hidingMode);
    EXPECT_FLOAT_EQ (overlay.startOpacity, reached);

    const auto alphas = runUntilStopped (overlay);

    // Read in reverse, the alphas are sorted, so the fade-out never rises.
    EXPECT_TRUE (std::is_sorted (alphas.rbegin(), alphas.rend()));
    EXPECT_LE (alphas.front(), reached);
    EXPECT_EQ ((int) alphas.size(), 9) << "150 ms is 9 ticks of 1/60 s";
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}

TEST (EphemeralOverlay, CornerRadiusZeroPaintsAPlainRectangle)
{
    EphemeralOverlay overlay;
    overlay.setSize (40, 24);
    overlay.fillColour = juce::Colours::white;

    auto picture = snapshot (overlay);
    // Corners are rounded by default, so the extreme corner pixel stays transparent.
    EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
    EXPECT_EQ (picture.getPixelAt (20, 12), juce::Colours::white);

    overlay.setCornerRadius (0.0f);
    // A radius of 0 clears all four corner flags.
    EXPECT_FALSE (overlay.roundTopLeft || overlay.roundTopRight || overlay.roundBottomLeft || overlay.roundBottomRight);
    picture = snapshot (overlay);
    EXPECT_EQ (picture.getPixelAt (0, 0), juce::Colours::white);
    EXPECT_EQ (picture.getPixelAt (39, 23), juce::Colours::white);

    // Only the flagged corners are rounded.
    overlay.setCornerRadius (8.0f);
    // The flags are read at paint time, so clearing one after setCornerRadius (8.0f) squares that
    // corner alone.
    overlay.roundTopLeft = false;
    picture = snapshot (overlay);
    EXPECT_EQ (picture.getPixelAt (0, 0), juce::Colours::white);
    EXPECT_EQ (picture.getPixelAt (39, 0).getAlpha(), 0);
}

//==============================================================================
TEST (InfoPanel, PaintsAPanelWithTwelvePixelCorners)
{
    InfoPanel panel;
    panel.setSize (120, 80);
    const auto picture = snapshot (panel);

    EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (picture.getPixelAt (2, 2).getAlpha(), 0) << "inside the 12-pixel corner, outside the outline";
    EXPECT_GT (picture.getPixelAt (60, 40).getAlpha(), 200);
    // At mid-height, 5 px in from the left edge is past the corner arc, so it is filled.
    EXPECT_GT (picture.getPixelAt (5, 40).getAlpha(), 200);
}
