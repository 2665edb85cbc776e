/*
 * Paints a text button itself in one of three colour schemes and runs two animations from one 16
 * ms timer: a hover level that eases from its current value to a target, and a cross-fade from the
 * old label to the new one. The mouse handlers and setHoverTarget set the hover target.
 * setTextAnimated starts the text fade. timerCallback advances both from the real millisecond
 * clock, stops the timer once both are finished, and repaints. paintButton reads the progress
 * values to blend colours and label alpha. Right-button presses are kept from the base class, and
 * component properties switch on the preset-display layout.
 */
#include "ui/BarButton.h"

#include "ui/PanelStyle.h"

#include <cmath>

namespace
{
constexpr int frameIntervalMs = 16;
constexpr float fadeLengthMs = 150.0f;

const juce::Colour solidBaseColour{0xFF2D2D2D};
const juce::Colour defaultHoverColour{0xFFD368AC};
const juce::Colour greyIdleColour{0xFF383838};
const juce::Colour lightTextColour{0xFFF2F0E9};
const juce::Colour darkColour{0xFF1C1C1C};

/** An alpha byte for an opacity: 255 x opacity rounded to nearest, limited to 0..255. */
juce::uint8 toAlphaByte (float opacity)
{
    return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (255.0f * opacity));
}

// Returns the share of the 150 ms fade that has passed since startMs, limited to 0..1, so 75 ms
// gives 0.5. The unsigned subtraction still gives the right elapsed time when the millisecond
// counter wraps.
float getFadeFraction (juce::uint32 startMs)
{
    const auto elapsedMs = juce::Time::getMillisecondCounter() - startMs;
    return juce::jlimit (0.0f, 1.0f, (float) elapsedMs / fadeLengthMs);
}
} // namespace

BarButton::BarButton (const juce::String& buttonText, const juce::Font& buttonFont) :
    juce::Button (buttonText), font (buttonFont)
{
    setButtonText (buttonText);
}

BarButton::~BarButton() { stopTimer(); }

void BarButton::setText (const juce::String& newText)
{
    setButtonText (newText);
    // Setting previousText to the new text and the progress to 1 means a later tick or paint draws
    // only the new label.
    previousText = newText;
    textFadeProgress = 1.0f;
    textFading = false;
    repaint();
}

void BarButton::setTextAnimated (const juce::String& newText)
{
    // A call with the text already shown while a fade runs still restarts the fade, with old and
    // new text both set to that text.
    if (newText == getButtonText() && !textFading)
        return;

    // previousText must be read before setButtonText replaces the current text.
    previousText = getButtonText();
    textFading = true;
    textFadeProgress = 0.0f;
    setButtonText (newText);
    textFadeStartMs = juce::Time::getMillisecondCounter();
    startTimer (frameIntervalMs);
    repaint();
}

void BarButton::setActive (bool shouldBeActive)
{
    if (active != shouldBeActive)
    {
        active = shouldBeActive;
        repaint();
    }
}

void BarButton::setHoverTarget (float target)
{
    // Easing starts from the current level rather than 0, so a reversal mid-fade continues
    // smoothly: at 0.4, heading for 0, the level eases from 0.4 to 0 over a full 150 ms.
    hoverStart = hoverProgress;
    hoverTarget = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = juce::Time::getMillisecondCounter();
    startTimer (frameIntervalMs);
}

void BarButton::setCornerRadius (float radius)
{
    cornerRadius = radius;
    // Radii at or below 0.001 count as square, matching the threshold in hasRoundedCorners.
    roundTopLeft = roundTopRight = roundBottomLeft = roundBottomRight = (radius > 0.001f);
    repaint();
}

void BarButton::setDarkOutline (bool shouldDrawDarkOutline)
{
    darkOutline = shouldDrawDarkOutline;
    repaint();
}

//==============================================================================
void BarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    setHoverTarget (1.0f);
}

void BarButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);

    // While a menu that this button opened is showing, the editor keeps the button lit.
    if (!(bool) getProperties()["menuHoverLock"])
        setHoverTarget (0.0f);
}

void BarButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // The base class never sees a right press, so it neither clicks nor toggles.
        rightClickDown = true;
        setHoverTarget (1.0f);

        // The callback fires on the press, not on the release.
        if (onRightClick)
            onRightClick (e);

        return;
    }

    // A left press always clears the flag, so its release reaches the base class.
    rightClickDown = false;
    juce::Button::mouseDown (e);
    setHoverTarget (1.0f);
}

void BarButton::mouseUp (const juce::MouseEvent& e)
{
    // Swallows the release that belongs to a right press, so the base class never sees an up
    // without its down.
    if (rightClickDown)
    {
        rightClickDown = false;
        return;
    }

    juce::Button::mouseUp (e);
}

bool BarButton::keyPressed (const juce::KeyPress&) { return false; }

void BarButton::timerCallback()
{
    const auto hoverFraction = getFadeFraction (hoverStartMs);
    // Linear ease from hoverStart to hoverTarget: from 0.2 towards 1 with 75 ms gone, the progress
    // is 0.2 + 0.8 × 0.5 = 0.6.
    hoverProgress = hoverStart + (hoverTarget - hoverStart) * hoverFraction;

    if (textFading)
    {
        textFadeProgress = getFadeFraction (textFadeStartMs);

        if (textFadeProgress >= 1.0f)
        {
            textFadeProgress = 1.0f;
            textFading = false;
            // Once the fade ends, previousText equals the shown text, so nothing stale is left to
            // draw.
            previousText = getButtonText();
        }
    }
    else
    {
        textFadeProgress = 1.0f;
    }

    // The timer keeps running until both the hover fade and any text fade have completed.
    if (hoverFraction >= 1.0f && !textFading)
        stopTimer();

    repaint();
}

//==============================================================================
bool BarButton::hasRoundedCorners (float radius) const
{
    // Rounding needs both a radius above the threshold and at least one corner flag; otherwise the
    // callers draw plain rectangles.
    return radius > 0.001f && (roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight);
}

juce::Path BarButton::makeBodyPath (juce::Rectangle<float> area, float radius) const
{
    juce::Path path;

    if (hasRoundedCorners (radius))
        path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), radius, radius,
                                  roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
    else
        path.addRectangle (area);

    return path;
}

void BarButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto& componentProperties = getProperties();
    const auto enabled = isEnabled();
    const auto plainStyle = !solidStyle && !greyStyle;

    juce::Colour base, textColour;

    if (solidStyle)
    {
        base = useCustomColours ? customBaseColour : solidBaseColour;
        textColour = useCustomColours ? customTextColour : juce::Colour (0xFFFFFFFF);

        // The hover colour is stored as an integer var and cast through int64 to a 32-bit ARGB
        // value.
        const auto hasHoverColour = componentProperties.contains ("hoverARGB");

        // Only the solid style blends its base colour by hover, and only when a hover colour is
        // given or alwaysHoverBlend is set.
        if ((alwaysHoverBlend || hasHoverColour) && hoverProgress > 0.001f)
        {
            const auto hoverColour = hasHoverColour
                                         ? juce::Colour ((juce::uint32) (juce::int64) componentProperties["hoverARGB"])
                                         : defaultHoverColour;
            base = base.interpolatedWith (hoverColour, juce::jlimit (0.0f, 1.0f, hoverProgress));
        }

        // lightText forces white text even over customTextColour.
        if (lightText)
            textColour = juce::Colours::white;
    }
    else
    {
        // A disabled grey button stays at the idle grey whatever the hover level.
        if (greyStyle)
            base = greyIdleColour.interpolatedWith (getPanelGreyColour(),
                                                    enabled ? juce::jlimit (0.0f, 1.0f, hoverProgress) : 0.0f);
        else
            base = getPanelGreyColour();

        // The text is light when the button is toggled on, active or lightText, and always dark
        // when disabled.
        const auto lit = enabled && (getToggleState() || active || lightText);
        textColour = lit ? lightTextColour : darkColour;
    }

    g.setColour (base);

    if (hasRoundedCorners (cornerRadius))
        g.fillPath (makeBodyPath ({0.0f, 0.0f, width, height}, cornerRadius));
    else
        g.fillRect (0.0f, 0.0f, width, height);

    g.setColour (textColour);
    g.setFont (font);

    // Padding is taken from both sides and clamped at 0. Example: width 100 and padding 10 give x
    // 10 and width 80; width 15 gives width 0.
    const auto textArea = juce::Rectangle<int> (
        textPadding, 0, juce::jmax (juce::jmax (getWidth() - textPadding, 0) - textPadding, 0), getHeight());

    // The preset layout takes precedence, so it never shows a cross-fade.
    if ((bool) componentProperties["isPresetDisplay"])
    {
        paintPresetDisplayText (g, textArea, textColour);
    }
    else if (textFading && previousText.isNotEmpty())
    {
        // The old and new labels are overlaid with complementary alphas: at progress 0.25 the old
        // one draws at alpha 191 and the new one at 64.
        g.setColour (textColour.withAlpha (toAlphaByte (1.0f - textFadeProgress)));
        g.drawText (previousText, textArea, textJustification, true);
        g.setColour (textColour.withAlpha (toAlphaByte (textFadeProgress)));
        g.drawText (getButtonText(), textArea, textJustification, true);
    }
    else
    {
        g.drawText (getButtonText(), textArea, textJustification, true);
    }

    const auto curvedRounded = juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    if (darkOutline)
    {
        auto stroke = curvedRounded;
        stroke.setStrokeThickness (2.0f);
        g.setColour (darkColour);
        // Inset by 1 px with the radius reduced by 1, the 2 px stroke covers the outer two pixels
        // inside the body instead of spilling outside the bounds.
        g.strokePath (makeBodyPath ({1.0f, 1.0f, juce::jmax (width - 2.0f, 0.0f), juce::jmax (height - 2.0f, 0.0f)},
                                    juce::jmax (cornerRadius - 1.0f, 0.0f)),
                      stroke);
    }

    // In the plain style the hover shows only as this outline. It is inset by half a pixel so the
    // 1 px stroke fills the edge pixels exactly, and its opacity rises with the hover level.
    if (plainStyle && hoverProgress > 0.001f)
    {
        g.setColour (
            juce::Colours::white.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (255.0f * hoverProgress))));
        g.strokePath (makeBodyPath ({0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f)},
                                    juce::jmax (cornerRadius - 0.5f, 0.0f)),
                      curvedRounded);
    }
}

void BarButton::paintPresetDisplayText (juce::Graphics& g, juce::Rectangle<int> textArea, juce::Colour textColour)
{
    const auto& componentProperties = getProperties();
    const auto name =
        componentProperties.contains ("presetName") ? componentProperties["presetName"].toString() : getButtonText();
    // The star appears only when presetDirty is true, and it is measured and drawn apart from the
    // name.
    const juce::String star = (bool) componentProperties["presetDirty"] ? "*" : "";

    const auto availableWidth = textArea.getWidth();
    // The name gets the width left after two spaces and the star. Example: 200 px available,
    // spaces of 4 px and a star of 6 px leave 186 px.
    const auto room = juce::jmax (availableWidth - 2 * measureTextWidth (font, " ") - measureTextWidth (font, star), 0);

    const auto label = " " + fitTextWithEllipsis (font, name, room) + " ";
    const auto labelWidth = measureTextWidth (font, label);
    const auto starWidth = measureTextWidth (font, star);

    auto x = (float) textPadding;

    // The label and star are centred as one block; when they are too wide they start at the left
    // padding.
    if (labelWidth + starWidth < availableWidth)
        x += (float) (availableWidth - (labelWidth + starWidth)) / 2.0f;

    // Centres the font's full height vertically, then adds the ascent to reach the baseline.
    const auto baseline = ((float) getHeight() - font.getHeight()) / 2.0f + font.getAscent();

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, label, x, baseline);

    if (star.isNotEmpty())
        glyphs.addLineOfText (font, star, x + (float) labelWidth, baseline);

    g.setColour (textColour);
    glyphs.draw (g);
}

//==============================================================================
int BarButton::measureTextWidth (const juce::Font& textFont, const juce::String& text)
{
    if (text.isEmpty())
        return 0;

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (textFont, text, 0.0f, 0.0f);
    // Rounding up means a fitted string never spans more pixels than measured.
    return (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
}

juce::String BarButton::fitTextWithEllipsis (const juce::Font& textFont, const juce::String& text, int maxWidth)
{
    if (text.isEmpty() || maxWidth <= 0)
        return {};

    if (measureTextWidth (textFont, text) <= maxWidth)
        return text;

    const juce::String ellipsis ("...");

    // When the ellipsis alone fills the room, it is returned even though it may be wider than
    // maxWidth.
    if (measureTextWidth (textFont, ellipsis) >= maxWidth)
        return ellipsis;

    // Binary search over the prefix length. The first lo characters plus "..." always fit (lo = 0
    // fits by the check above), and no prefix longer than hi fits.
    int lo = 0;
    int hi = text.length();

    while (hi > lo)
    {
        // Rounding mid up ensures that lo = mid always makes progress: with lo 2 and hi 3, mid is
        // 3, so the loop cannot stall.
        const auto mid = (lo + hi + 1) / 2;

        if (measureTextWidth (textFont, text.substring (0, mid) + ellipsis) <= maxWidth)
            lo = mid;
        else
            hi = mid - 1;
    }

    return text.substring (0, lo) + ellipsis;
}
