/*
 * Tests BarButton through a small subclass that fixes the font and a 120 by 32 size. Mouse, key
 * and timer methods are called directly, and public fields such as hoverTarget, hoverProgress,
 * textFading and previousText are read back. Animations are stepped without waiting: hoverStartMs
 * or textFadeStartMs is backdated with millisecondsAgo, then timerCallback is called once.
 * Painting is checked by rendering snapshot images and reading single pixels, ink columns or the
 * brightest channel.
 */
#include "UiTestSupport.h"

#include "ui/BarButton.h"
#include "ui/EmbeddedTypefaces.h"

#include <gtest/gtest.h>

using namespace UiTestSupport;

namespace
{
// makeMouseEvent stamps these modifiers on events so the button can tell a left press from a right
// one.
const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);

// With a blank text the centre pixel shows only the background fill, so it reads the style's base
// colour.
juce::Colour centreOf (const juce::Image& image)
{
    return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
}

/** A pixel on the top edge, away from the text and the corners. */
juce::Colour topEdgeOf (const juce::Image& image) { return image.getPixelAt (image.getWidth() / 2, 0); }

struct Button : BarButton
{
    Button (const juce::String& buttonText = "PRESET") : BarButton (buttonText, getMontserratBoldFont (16.0f))
    {
        setSize (120, 32);
    }
};
} // namespace

TEST (BarButton, RightClickCallsItsHandlerAndNeverClicks)
{
    Button button;
    button.setVisible (true);
    button.setClickingTogglesState (true);

    int clicks = 0, rightClicks = 0;
    button.onClick = [&] { ++clicks; };
    button.onRightClick = [&] (const juce::MouseEvent&) { ++rightClicks; };

    // A right press goes to onRightClick and sets rightClickDown. The base button never sees the
    // press, so its state stays normal, but hover is still lit.
    button.mouseDown (makeMouseEvent (button, {10.0f, 10.0f}, rightButton));
    EXPECT_EQ (rightClicks, 1);
    EXPECT_TRUE (button.rightClickDown);
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal) << "the button never saw the press";
    EXPECT_FLOAT_EQ (button.hoverTarget, 1.0f);

    // Releasing the right button clears the flag without a click, even though clicking toggles
    // state here.
    button.mouseUp (makeMouseEvent (button, {10.0f, 10.0f}, rightButton));
    EXPECT_FALSE (button.rightClickDown);
    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (button.getToggleState());

    // A left press and release does reach the button and clicks it.
    button.mouseDown (makeMouseEvent (button, {10.0f, 10.0f}, leftButton));
    EXPECT_EQ (button.getState(), juce::Button::buttonDown);
    button.mouseUp (makeMouseEvent (button, {10.0f, 10.0f}, leftButton));
    EXPECT_EQ (clicks, 1);
    // The toggle flips on a left click because setClickingTogglesState was turned on above.
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (rightClicks, 1);
}

TEST (BarButton, KeysPassThroughWithoutClicking)
{
    Button button;
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    // Return and space, which a juce::Button normally treats as clicks, and a plain letter must
    // all return false so the key goes on to other components.
    for (const auto key :
         {juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::spaceKey), juce::KeyPress ('a')})
        EXPECT_FALSE (button.keyPressed (key));

    EXPECT_EQ (clicks, 0);
}

TEST (BarButton, HoverFollowsTheMouseUnlessAMenuHoldsIt)
{
    Button button;

    button.mouseEnter (makeMouseEvent (button, {5.0f, 5.0f}));
    EXPECT_FLOAT_EQ (button.hoverTarget, 1.0f);
    EXPECT_TRUE (button.isTimerRunning());

    button.mouseExit (makeMouseEvent (button, {500.0f, 5.0f}));
    EXPECT_FLOAT_EQ (button.hoverTarget, 0.0f);

    button.mouseEnter (makeMouseEvent (button, {5.0f, 5.0f}));
    // While the "menuHoverLock" property is set, mouseExit leaves hoverTarget at 1.
    button.getProperties().set ("menuHoverLock", true);
    button.mouseExit (makeMouseEvent (button, {500.0f, 5.0f}));
    EXPECT_FLOAT_EQ (button.hoverTarget, 1.0f);
}

TEST (BarButton, HoverFadesLinearlyOver150Milliseconds)
{
    Button button;
    button.setHoverTarget (1.0f);

    // The fade is linear over 150 ms, so a start 75 ms ago gives progress 0.5 and the timer keeps
    // going. At 150 ms progress clamps to 1 and the timer stops.
    button.hoverStartMs = millisecondsAgo (75);
    button.timerCallback();
    EXPECT_NEAR (button.hoverProgress, 0.5f, 0.02f);
    EXPECT_TRUE (button.isTimerRunning());

    button.hoverStartMs = millisecondsAgo (150);
    button.timerCallback();
    EXPECT_FLOAT_EQ (button.hoverProgress, 1.0f);
    EXPECT_FALSE (button.isTimerRunning());

    // Leaving halfway back starts from the level reached.
    button.setHoverTarget (-3.0f);
    EXPECT_FLOAT_EQ (button.hoverStart, 1.0f);
    EXPECT_FLOAT_EQ (button.hoverTarget, 0.0f);
}

TEST (BarButton, AnimatedTextChange)
{
    Button button ("A");

    // Asking for the text already shown starts no fade and no timer.
    button.setTextAnimated ("A");
    EXPECT_FALSE (button.isTimerRunning()) << "the text already shows";

    button.setTextAnimated ("B");
    EXPECT_TRUE (button.textFading);
    EXPECT_EQ (button.previousText, "A");
    EXPECT_EQ (button.getButtonText(), "B");
    EXPECT_TRUE (button.isTimerRunning());

    // A change during a cross-fade starts a new one from the text then current.
    button.setTextAnimated ("C");
    EXPECT_EQ (button.previousText, "B");

    // Backdating both clocks past 150 ms lets a single timerCallback end the text fade.
    // previousText then holds the current text.
    button.textFadeStartMs = millisecondsAgo (150);
    button.hoverStartMs = millisecondsAgo (150);
    button.timerCallback();
    EXPECT_FALSE (button.textFading);
    EXPECT_EQ (button.previousText, "C");
    EXPECT_FALSE (button.isTimerRunning());

    // A plain setText during a fade ends it at once: progress goes to 1 and previousText takes the
    // new text.
    button.setTextAnimated ("D");
    button.setText ("E");
    EXPECT_FALSE (button.textFading);
    EXPECT_FLOAT_EQ (button.textFadeProgress, 1.0f);
    EXPECT_EQ (button.previousText, "E");
}

TEST (BarButton, HalfwayThroughACrossFadeEachTextHasHalfAlpha)
{
    // White text on black, one of the two texts a blank, so each text's brightest pixel is its alpha.
    for (const auto fadingIn : {true, false})
    {
        Button button ("X");
        button.solidStyle = true;
        button.useCustomColours = true;
        button.customBaseColour = juce::Colours::black;
        button.customTextColour = juce::Colours::white;
        button.font = getMontserratBoldFont (28.0f);
        button.setSize (80, 40);

        button.setText (fadingIn ? " " : "X");
        button.setTextAnimated (fadingIn ? "X" : " ");
        // Progress is set directly. At 0.5 the one visible text draws white at about half of 255
        // alpha on black.
        button.textFadeProgress = 0.5f;

        // JUCE's blending may land one step below the exact 128.
        EXPECT_NEAR (brightestChannel (snapshot (button)), 128, 1) << (fadingIn ? "new text" : "old text");

        // Progress 1 shows only the new text and 0 only the old one. Either way the visible text
        // is fully opaque.
        button.textFadeProgress = fadingIn ? 1.0f : 0.0f;
        EXPECT_EQ (brightestChannel (snapshot (button)), 255);
    }
}

TEST (BarButton, StylesPaintTheirBackgroundsAndOutlines)
{
    struct Case
    {
        const char* name;
        bool solid, grey;
        float hover;
        juce::uint32 expectedCentre;
        bool expectWhiteOutline;
    };

    // Plain style keeps its 0xFF4C4C4C fill and gains a white outline on hover. Grey goes from
    // 0xFF383838 to 0xFF4C4C4C with no outline. Solid stays 0xFF2D2D2D when no hover colour is
    // set.
    const Case cases[] = {
        {"plain idle", false, false, 0.0f, 0xFF4C4C4C, false},
        {"plain hover", false, false, 1.0f, 0xFF4C4C4C, true},
        {"grey idle", false, true, 0.0f, 0xFF383838, false},
        {"grey hover", false, true, 1.0f, 0xFF4C4C4C, false},
        {"solid idle", true, false, 0.0f, 0xFF2D2D2D, false},
        {"solid hover without hover colour", true, false, 1.0f, 0xFF2D2D2D, false},
    };

    for (const auto& c : cases)
    {
        Button button (" ");
        button.solidStyle = c.solid;
        button.greyStyle = c.grey;
        button.hoverProgress = c.hover;
        const auto picture = snapshot (button);

        EXPECT_EQ (centreOf (picture).getARGB(), c.expectedCentre) << c.name;

        // With no outline expected, the top edge must match the centre exactly, so any border at
        // all fails.
        if (c.expectWhiteOutline)
            EXPECT_GT (topEdgeOf (picture).getRed(), 0xF0) << c.name;
        else
            EXPECT_EQ (topEdgeOf (picture).getARGB(), c.expectedCentre) << c.name;
    }
}

TEST (BarButton, SolidStyleBlendsTowardsItsHoverColour)
{
    Button button (" ");
    button.solidStyle = true;
    button.hoverProgress = 1.0f;

    // With alwaysHoverBlend, solid style blends at full hover even though no "hoverARGB" property
    // is set.
    button.alwaysHoverBlend = true;
    EXPECT_EQ (centreOf (snapshot (button)).getARGB(), 0xFFD368ACu);

    // A "hoverARGB" property given as an int64 ARGB picks the hover colour, and the fill blends
    // linearly from 0xFF2D2D2D towards it by hoverProgress.
    button.getProperties().set ("hoverARGB", (juce::int64) 0xFF10A0F0);
    button.hoverProgress = 0.5f;
    EXPECT_EQ (centreOf (snapshot (button)),
               juce::Colour (0xFF2D2D2D).interpolatedWith (juce::Colour (0xFF10A0F0), 0.5f));
}

TEST (BarButton, DisabledButtonsHaveDarkTextEvenWhenLit)
{
    struct Case
    {
        bool grey, enabled, active, lightText;
        bool expectLightText;
    };

    // The fields are grey, enabled, active, lightText and the expected result. Enabled text is
    // light when active or lightText is set, but disabled text stays dark. For example, {false,
    // false, true, true} still expects dark text.
    const Case cases[] = {
        {false, true, false, false, false}, {false, true, true, false, true}, {false, true, false, true, true},
        {false, false, true, true, false},  {true, true, true, false, true},  {true, false, true, false, false},
        {true, false, false, true, false},
    };

    for (const auto& c : cases)
    {
        Button button ("WWW");
        button.greyStyle = c.grey;
        button.setActive (c.active);
        button.lightText = c.lightText;
        button.setEnabled (c.enabled);

        // Light text is brighter than the grey background; dark text is darker.
        EXPECT_EQ (brightestChannel (snapshot (button)) > 0x80, c.expectLightText)
            << "grey " << c.grey << " enabled " << c.enabled << " active " << c.active << " light " << c.lightText;
    }
}

TEST (BarButton, CornerFlagsAndDarkOutline)
{
    Button button (" ");
    // A radius of 10 clears pixel (0,0). Turning off roundTopLeft squares only that corner, so
    // (0,0) takes the fill while (119,0) stays transparent.
    button.setCornerRadius (10.0f);
    auto picture = snapshot (button);
    EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 0);

    button.roundTopLeft = false;
    picture = snapshot (button);
    EXPECT_EQ (picture.getPixelAt (0, 0).getARGB(), 0xFF4C4C4Cu);
    EXPECT_EQ (picture.getPixelAt (119, 0).getAlpha(), 0);

    // A zero radius also clears the corner flags, which squares the top-right corner as well.
    button.setCornerRadius (0.0f);
    EXPECT_FALSE (button.roundTopRight);
    EXPECT_EQ (snapshot (button).getPixelAt (119, 0).getARGB(), 0xFF4C4C4Cu);

    // The dark outline paints 0xFF1C1C1C along the edge, at row 1, while row 5 inside still shows
    // the fill.
    button.setDarkOutline (true);
    picture = snapshot (button);
    EXPECT_EQ (picture.getPixelAt (60, 1).getARGB(), 0xFF1C1C1Cu);
    EXPECT_EQ (picture.getPixelAt (60, 5).getARGB(), 0xFF4C4C4Cu);
}

TEST (BarButton, FitTextWithEllipsis)
{
    const auto font = getMontserratMediumFont (16.0f);
    // The widths of "..." and of the whole name mark the boundaries the cases below probe.
    const auto ellipsisWidth = BarButton::measureTextWidth (font, "...");
    const juce::String name ("Mix Bus Light Push");
    const auto nameWidth = BarButton::measureTextWidth (font, name);

    EXPECT_EQ (BarButton::measureTextWidth (font, ""), 0);
    EXPECT_GT (BarButton::measureTextWidth (font, " "), 0);

    // Width 0 or an empty name gives "". Any width from 1 up to the ellipsis width gives just
    // "...". A width equal to the whole name keeps it whole, with no ellipsis.
    EXPECT_EQ (BarButton::fitTextWithEllipsis (font, name, 0), "");
    EXPECT_EQ (BarButton::fitTextWithEllipsis (font, "", 100), "");
    EXPECT_EQ (BarButton::fitTextWithEllipsis (font, name, 1), "...");
    EXPECT_EQ (BarButton::fitTextWithEllipsis (font, name, ellipsisWidth), "...");
    EXPECT_EQ (BarButton::fitTextWithEllipsis (font, name, nameWidth), name);

    // Widths strictly between the ellipsis and the full name must give a leading part of the name
    // followed by "...".
    for (const auto width : {ellipsisWidth + 8, nameWidth / 2, nameWidth - 1})
    {
        const auto fitted = BarButton::fitTextWithEllipsis (font, name, width);
        ASSERT_TRUE (fitted.endsWith ("...")) << width;

        const auto kept = fitted.dropLastCharacters (3);
        EXPECT_TRUE (name.startsWith (kept));
        EXPECT_LE (BarButton::measureTextWidth (font, fitted), width);
        // One more character would not fit: the bisection keeps the longest start.
        EXPECT_GT (BarButton::measureTextWidth (font, name.substring (0, kept.length() + 1) + "..."), width);
    }
}

TEST (BarButton, PresetDisplayCentresTheNameAndKeepsTheStar)
{
    // Returns the x range of columns holding any pixel with red above 0x90, which is the light
    // text on the dark fill. The range is empty when no pixel qualifies.
    const auto inkColumns = [] (const juce::Image& picture)
    {
        juce::Range<int> ink;
        bool found = false;

        for (int x = 0; x < picture.getWidth(); ++x)
            for (int y = 0; y < picture.getHeight(); ++y)
                if (picture.getPixelAt (x, y).getRed() > 0x90)
                {
                    ink = found ? ink.getUnionWith (juce::Range<int> (x, x + 1)) : juce::Range<int> (x, x + 1);
                    found = true;
                }

        return ink;
    };

    Button display ("ignored");
    display.setSize (200, 32);
    display.lightText = true;
    // With "isPresetDisplay" set, the button draws the "presetName" property rather than its own
    // text, which is "ignored".
    display.getProperties().set ("isPresetDisplay", true);
    display.getProperties().set ("presetName", "Bass Bus");

    const auto clean = inkColumns (snapshot (display));
    // Centred means the left and right margins of the ink differ by at most 3 pixels.
    EXPECT_NEAR (clean.getStart(), 200 - clean.getEnd(), 3) << "centred";

    // "presetDirty" adds a star after the name. The pair is centred again, so the ink grows at
    // both ends.
    display.getProperties().set ("presetDirty", true);
    const auto dirty = inkColumns (snapshot (display));
    EXPECT_GT (dirty.getEnd(), clean.getEnd()) << "star after the name";
    EXPECT_LT (dirty.getStart(), clean.getStart()) << "name and star centred as a pair";

    // A long name is shortened, and the star still shows inside the button.
    display.getProperties().set ("presetName", "An Extremely Long Preset Name That Cannot Fit");
    const auto longDirty = inkColumns (snapshot (display));
    display.getProperties().set ("presetDirty", false);
    const auto longClean = inkColumns (snapshot (display));

    // The long name is shortened so that the star still fits: the dirty ink ends inside 200 pixels
    // yet reaches past the clean ink.
    EXPECT_LT (longDirty.getEnd(), 200);
    EXPECT_GT (longDirty.getEnd(), longClean.getEnd());

    // Without a "presetName" the button text is shown.
    display.getProperties().remove ("presetName");
    display.setText ("Default");
    // Once "presetName" is removed, the display falls back to the button text, so some ink must
    // show.
    EXPECT_FALSE (inkColumns (snapshot (display)).isEmpty());
}
