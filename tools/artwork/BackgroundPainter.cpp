/*
 * Builds one background image at pixelScale times the window size, in layers. render fills the
 * whole image with the textured surface, then draws the band, knob wells and meter recess directly
 * onto it. Ticks, captions, the meter frame and the product name go onto a separate transparent
 * layer, which wearPrint may thin before it is drawn over the surface. Dust is then scattered
 * outside the control areas, and the logo is painted last so that neither wear nor dust reaches
 * it. Every position comes from the tables below in window pixels, and a scale transform on each
 * Graphics maps them to image pixels.
 */
#include "BackgroundPainter.h"

#include "KnobFace.h"
#include "SurfaceTexture.h"

namespace
{
// Positions in window pixels, matching the editor's fixed layout.
constexpr float bandHeight = 64.0f;
// Spans the band's full height, so its centre is (96, 32). It places the logo and is also kept
// free of dust.
const juce::Rectangle<float> logoArea{32.0f, 0.0f, 128.0f, 64.0f};
// The recess is this rectangle grown by 3 px and the printed frame by 5.5 px, so the frame line
// sits 2.5 px outside the recess.
const juce::Rectangle<float> meterBounds{560.0f, 128.0f, 48.0f, 272.0f};

// The two filter knobs are captioned with a curve instead of a word.
enum class Symbol
{
    none,
    highPass,
    lowPass
};

// One knob's bounds in window pixels, the KnobFace key that colours its caption, and either a
// caption or a filter symbol; when symbol is not none the caption text is not drawn.
struct KnobSpot
{
    juce::Rectangle<float> bounds;
    const char* colourKey;
    const char* caption;
    Symbol symbol;
};

// The 128 px knobs; the wells, tick scales and captions all walk this table, so an entry added
// here gets all three.
const KnobSpot largeKnobs[] = {
    {{48.0f, 112.0f, 128.0f, 128.0f}, "pink", "FET", Symbol::none},
    {{208.0f, 112.0f, 128.0f, 128.0f}, "red", "TUBE", Symbol::none},
    {{368.0f, 112.0f, 128.0f, 128.0f}, "orange", "TAPE", Symbol::none},
    {{48.0f, 304.0f, 128.0f, 128.0f}, "green", "PUNCH", Symbol::none},
    {{208.0f, 304.0f, 128.0f, 128.0f}, "yellow", "QUOR", Symbol::none},
    {{368.0f, 304.0f, 128.0f, 128.0f}, "blue", "WARMTH", Symbol::none},
};

// The 64 px knobs, captioned in style.print ink; the two with empty captions get a filter curve
// instead.
const KnobSpot smallKnobs[] = {
    {{48.0f, 480.0f, 64.0f, 64.0f}, "black", "in", Symbol::none},
    {{144.0f, 480.0f, 64.0f, 64.0f}, "black", "", Symbol::highPass},
    {{240.0f, 480.0f, 64.0f, 64.0f}, "black", "depth", Symbol::none},
    {{336.0f, 480.0f, 64.0f, 64.0f}, "black", "tone", Symbol::none},
    {{432.0f, 480.0f, 64.0f, 64.0f}, "black", "", Symbol::lowPass},
    {{552.0f, 480.0f, 64.0f, 64.0f}, "white", "out", Symbol::none},
};

// Where the top-bar buttons sit; kept free of texture and marks.
const juce::Rectangle<float> topBarButtons[] = {
    {172.0f, 15.0f, 334.0f, 34.0f}, {518.0f, 15.0f, 34.0f, 34.0f}, {558.0f, 15.0f, 34.0f, 34.0f},
    {606.0f, 15.0f, 34.0f, 34.0f},  {654.0f, 15.0f, 50.0f, 34.0f},
};

// A rotary knob sweeps 144 degrees either side of straight up (JUCE's default rotary range).
constexpr float sweepRadians = juce::MathConstants<float>::pi * 0.8f;

// Angle is measured clockwise from straight up in the y-down window: angle 0 gives (cx, cy - r)
// and pi/2 gives (cx + r, cy).
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return {centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle)};
}

juce::Path filterCurve (juce::Rectangle<float> box, bool highPass)
{
    // Drawn as a high-pass (rising from the bottom left into a flat top); the low-pass is its mirror.
    juce::Path curve;
    const auto left = box.getX();
    const auto top = box.getY();
    const auto w = box.getWidth();
    const auto h = box.getHeight();

    // Starts at the bottom-left corner and reaches the top edge at 52% of the width, then runs
    // flat to the right edge.
    curve.startNewSubPath (left, top + h);
    curve.cubicTo (left + 0.18f * w, top + 0.25f * h, left + 0.30f * w, top, left + 0.52f * w, top);
    curve.lineTo (left + w, top);

    // Scaling x by -1 about the box's centre line maps x to 2 * centreX - x, so the flat top moves
    // to the left and the curve falls to the bottom right.
    if (!highPass)
        curve.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, box.getCentreX(), 0.0f));

    return curve;
}
} // namespace

// Only a reference is kept, so the ArtworkFonts object must outlive this painter.
BackgroundPainter::BackgroundPainter (const ArtworkFonts& fontsToUse) : fonts (fontsToUse) {}

juce::Image BackgroundPainter::render (const SurfaceStyle& style) const
{
    // Every Graphics below gets this transform, so all the drawing code works in window pixels; at
    // pixelScale 2 the 752 x 608 window becomes a 1504 x 1216 image.
    const auto scale = juce::AffineTransform::scale ((float) pixelScale);
    // Not cleared, because paintSurface writes every pixel before anything reads them.
    juce::Image image (juce::Image::RGB, windowWidth * pixelScale, windowHeight * pixelScale, false);

    // Must come first, since it overwrites the whole image.
    SurfaceTexture::paintSurface (image, style);

    {
        // Each Graphics lives in its own block so it is gone before the next stage reads or writes
        // the pixels.
        juce::Graphics g (image);
        g.addTransform (scale);
        drawBand (g, style);
        drawKnobWells (g, style);
        drawMeterWell (g, style);
    }

    // Print goes on its own layer so that the worn style can rub it without touching the surface.
    juce::Image print (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);

    {
        juce::Graphics g (print);
        g.addTransform (scale);
        drawTicks (g, style);
        drawKnobCaptions (g, style);
        drawMeterFrame (g, style);
        drawProductName (g, style);
    }

    // Changes only the alpha of this layer, and only for a worn style; otherwise the print is
    // composited unchanged.
    SurfaceTexture::wearPrint (print, style);

    {
        juce::Graphics g (image);
        // No transform here: both images are already in image pixels.
        g.drawImageAt (print, 0, 0);
    }

    // Dust falls over the print as well as the surface. controlAreas is in image pixels because
    // scatterDust draws with no transform.
    SurfaceTexture::scatterDust (image, style, controlAreas());

    {
        // The maker's mark stays crisp on every surface.
        juce::Graphics g (image);
        g.addTransform (scale);
        // Drawn after the dust and outside the print layer, so it is never rubbed or dusted.
        drawLogo (g, style);
    }

    return image;
}

void BackgroundPainter::drawBand (juce::Graphics& g, const SurfaceStyle& style) const
{
    const auto width = (float) windowWidth;

    // A vertical gradient from the band colour brightened by 0.12 at the top to the plain band
    // colour at its bottom edge.
    g.setGradientFill (
        juce::ColourGradient (style.band.brighter (0.12f), 0.0f, 0.0f, style.band, 0.0f, bandHeight, false));
    g.fillRect (0.0f, 0.0f, width, bandHeight);

    // A soft shadow under the band lifts it off the surface.
    juce::ColourGradient shadow (juce::Colours::black.withAlpha (style.bandShadow), 0.0f, bandHeight,
                                 juce::Colours::black.withAlpha (0.0f), 0.0f, bandHeight + 14.0f, false);
    // At 30% of the 14 px (about 4 px down) the shadow is already at 45% of bandShadow, so it
    // falls off steeply near the band and then fades slowly.
    shadow.addColour (0.3, juce::Colours::black.withAlpha (style.bandShadow * 0.45f));
    g.setGradientFill (shadow);
    g.fillRect (0.0f, bandHeight, width, 14.0f);

    g.setColour (style.bandEdgeLight);
    // A half-pixel line from y 63 to 63.5, which is one image row at pixelScale 2.
    g.fillRect (0.0f, bandHeight - 1.0f, width, 0.5f);
}

// Mark and word are centred as one group in logoArea: total width is 2 * 11 + 9 + word width, so a
// 100 px word gives 131 and a left edge of 96 - 65.5 = 30.5.
void BackgroundPainter::drawLogo (juce::Graphics& g, const SurfaceStyle&) const
{
    // Mark: a disc cut into two halves, the right half dropped by a step ("halv", half).
    const auto markRadius = 11.0f;
    const auto word = fonts.bold (21.0f);
    // Built at the origin; only its bounds are used to position it further down.
    const auto wordPath = ArtworkFonts::centredText ("Halvren", word, 0.015f, 0.0f, 0.0f);
    const auto wordWidth = wordPath.getBounds().getWidth();
    const auto gap = 9.0f;
    const auto totalWidth = 2.0f * markRadius + gap + wordWidth;
    const auto left = logoArea.getCentreX() - 0.5f * totalWidth;
    const auto centreY = logoArea.getCentreY();
    const auto step = 3.0f;

    const auto markCentre = juce::Point<float> (left + markRadius, centreY);
    juce::Path leftHalf, rightHalf;
    // The left half (pi to 2pi) is raised by half a step; the right half (0 to pi) is lowered by
    // half a step and nudged 1.6 px right. The halves end up 3 px apart vertically with a sliver
    // of gap between them.
    leftHalf.addPieSegment (markCentre.x - markRadius, markCentre.y - markRadius - 0.5f * step, 2.0f * markRadius,
                            2.0f * markRadius, juce::MathConstants<float>::pi, juce::MathConstants<float>::twoPi, 0.0f);
    rightHalf.addPieSegment (markCentre.x - markRadius + 1.6f, markCentre.y - markRadius + 0.5f * step,
                             2.0f * markRadius, 2.0f * markRadius, 0.0f, juce::MathConstants<float>::pi, 0.0f);

    g.setColour (juce::Colour (0xffecedf0));
    g.fillPath (leftHalf);
    // Same colour as the pink knob's face.
    g.setColour (KnobFace::forKey ("pink").face);
    g.fillPath (rightHalf);

    // The word sits on a baseline that centres its capitals on the band.
    const auto capHeight = wordPath.getBounds().getHeight();
    auto placed = wordPath;
    // Moves the word's left ink edge to just after the mark and gap, and its bottom edge to
    // centreY plus half its ink height, which centres the ink box on centreY.
    placed.applyTransform (
        juce::AffineTransform::translation (left + 2.0f * markRadius + gap - placed.getBounds().getX(),
                                            centreY + 0.5f * capHeight - placed.getBounds().getBottom()));
    g.setColour (juce::Colour (0xffecedf0));
    g.fillPath (placed);
}

void BackgroundPainter::drawKnobWells (juce::Graphics& g, const SurfaceStyle& style) const
{
    auto drawWell = [&] (juce::Rectangle<float> knob)
    {
        const auto centre = knob.getCentre();
        const auto radius = 0.5f * knob.getWidth();

        // The soft dark disc: a wide blurred shadow, a little lower than the knob.
        const auto shadowCentre = centre.translated (0.0f, radius * 0.05f);
        // For a 128 px knob the radius is 64, so the shadow reaches about 78 px, 14 px beyond the
        // knob, with its centre pushed down by 3.2 px.
        const auto outer = radius * 1.22f;
        juce::ColourGradient shadow (style.well.withAlpha (style.wellOpacity), shadowCentre,
                                     style.well.withAlpha (0.0f), shadowCentre.translated (outer, 0.0f), true);
        // The knob's edge sits at 1 / 1.22, about 0.82 of the shadow radius, so the steep drop
        // from the 0.70 stop to the 0.86 stop falls right around it.
        shadow.addColour (0.70, style.well.withAlpha (style.wellOpacity * 0.85f));
        shadow.addColour (0.86, style.well.withAlpha (style.wellOpacity * 0.35f));
        g.setGradientFill (shadow);
        g.fillEllipse (juce::Rectangle<float> (2.0f * outer, 2.0f * outer).withCentre (shadowCentre));

        // A lit lower rim makes the disc read as a recess the knob sits in.
        const auto rimRadius = radius * 1.03f;
        // A vertical gradient that is transparent just above the centre and fully wellRim at the
        // bottom, so the ring is invisible on top and brightest underneath.
        juce::ColourGradient rim (style.wellRim.withAlpha (0.0f), centre.x, centre.y - rimRadius * 0.2f, style.wellRim,
                                  centre.x, centre.y + rimRadius, false);
        g.setGradientFill (rim);
        g.drawEllipse (juce::Rectangle<float> (2.0f * rimRadius, 2.0f * rimRadius).withCentre (centre), 0.75f);
    };

    // Drawn on the surface, not the print layer, so the worn style never rubs them.
    for (const auto& knob : largeKnobs)
        drawWell (knob.bounds);

    for (const auto& knob : smallKnobs)
        drawWell (knob.bounds);
}

void BackgroundPainter::drawMeterWell (juce::Graphics& g, const SurfaceStyle& style) const
{
    // For the meter's 560, 128, 48 x 272 this gives 557, 125, 54 x 278.
    const auto recess = meterBounds.expanded (3.0f);
    g.setColour (style.meterWell);
    g.fillRoundedRectangle (recess, 4.0f);

    // Inner shadow along the top edge, as if the meter sits below the panel.
    juce::ColourGradient inner (juce::Colours::black.withAlpha (0.45f), 0.0f, recess.getY(),
                                juce::Colours::black.withAlpha (0.0f), 0.0f, recess.getY() + 8.0f, false);
    g.setGradientFill (inner);
    // Confined to the top 8 px, with the same 4 px corners as the recess.
    g.fillRoundedRectangle (recess.withHeight (8.0f), 4.0f);
}

void BackgroundPainter::drawTicks (juce::Graphics& g, const SurfaceStyle& style) const
{
    auto drawScale =
        [&] (juce::Rectangle<float> knob, int count, float gap, float minorLength, float majorLength, float thickness)
    {
        const auto centre = knob.getCentre();
        const auto inner = 0.5f * knob.getWidth() + gap;

        for (int i = 0; i < count; ++i)
        {
            // Runs 0..1 from the first tick to the last; count must be at least 2 or this divides
            // by zero.
            const auto position = (float) i / (float) (count - 1);
            // Spans -0.8 pi to +0.8 pi; with 11 ticks the step is 0.16 pi, or 28.8 degrees.
            const auto angle = -sweepRadians + 2.0f * sweepRadians * position;
            // The ends are major, and so is the middle tick when count is odd: i = 5 of 11 and i =
            // 3 of 7.
            const auto isMajor = i == 0 || i == count - 1 || 2 * i == count - 1;
            const auto length = isMajor ? majorLength : minorLength;

            g.setColour (isMajor ? style.print : style.printFaint);
            g.drawLine (juce::Line<float> (onCircle (centre, inner, angle), onCircle (centre, inner + length, angle)),
                        thickness);
        }
    };

    for (const auto& knob : largeKnobs)
        drawScale (knob.bounds, 11, 5.0f, 4.0f, 6.0f, 1.25f);

    for (const auto& knob : smallKnobs)
        drawScale (knob.bounds, 7, 4.0f, 2.5f, 4.0f, 1.0f);
}

void BackgroundPainter::drawKnobCaptions (juce::Graphics& g, const SurfaceStyle& style) const
{
    for (const auto& knob : largeKnobs)
    {
        const auto& face = KnobFace::forKey (knob.colourKey);
        // The light surface takes the deeper caption shade, because the face colour itself is too
        // pale there.
        g.setColour (style.lightSurface ? face.captionOnLight : face.captionOnDark);
        // Centred on the knob, 24 px below its bounds.
        g.fillPath (ArtworkFonts::centredText (knob.caption, fonts.bold (15.0f), 0.16f, knob.bounds.getCentreX(),
                                               knob.bounds.getBottom() + 24.0f));
    }

    const auto smallFont = fonts.medium (13.0f);

    for (const auto& knob : smallKnobs)
    {
        g.setColour (style.print);

        if (knob.symbol != Symbol::none)
        {
            // A 22 x 9 box centred 15 px below the knob; word captions sit 19 px below instead.
            const auto box = juce::Rectangle<float> (22.0f, 9.0f)
                                 .withCentre ({knob.bounds.getCentreX(), knob.bounds.getBottom() + 15.0f});
            g.strokePath (filterCurve (box, knob.symbol == Symbol::highPass),
                          juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
        else
        {
            g.fillPath (ArtworkFonts::centredText (knob.caption, smallFont, 0.06f, knob.bounds.getCentreX(),
                                                   knob.bounds.getBottom() + 19.0f));
        }
    }
}

void BackgroundPainter::drawMeterFrame (juce::Graphics& g, const SurfaceStyle& style) const
{
    // 5.5 px outside the meter with 6 px corners, so it clears the 3 px recess drawn on the
    // surface.
    const auto frame = meterBounds.expanded (5.5f);
    g.setColour (style.printFaint);
    g.drawRoundedRectangle (frame, 6.0f, 1.0f);

    g.setColour (style.print);
    g.fillPath (ArtworkFonts::centredText ("OUT", fonts.bold (11.0f), 0.22f, meterBounds.getCentreX(),
                                           frame.getBottom() + 16.0f));
}

void BackgroundPainter::drawProductName (juce::Graphics& g, const SurfaceStyle& style) const
{
    // Read from the bottom up, set in the corner below the extra-controls panel.
    auto name = ArtworkFonts::centredText ("QUORVEL", fonts.jostBlack (26.0f), 0.26f, 0.0f, 0.0f);
    const auto ink = name.getBounds();
    const auto centre = juce::Point<float> (726.0f, 504.0f);
    // Moves the ink centre to the origin, turns it a quarter turn against the y-down axis so the
    // text reads upward, then places it at (726, 504), near the right edge of the 752 px window.
    name.applyTransform (juce::AffineTransform::translation (-ink.getCentreX(), -ink.getCentreY())
                             .rotated (-juce::MathConstants<float>::halfPi)
                             .translated (centre));

    // Slightly fainter than the other print: 90% of the print colour's alpha.
    g.setColour (style.print.withMultipliedAlpha (0.9f));
    g.fillPath (name);
}

juce::RectangleList<float> BackgroundPainter::controlAreas()
{
    juce::RectangleList<float> areas;
    // Scaled by hand because scatterDust clips in image pixels with no transform.
    const auto scale = (float) pixelScale;

    for (const auto& button : topBarButtons)
        areas.addWithoutMerging (button * scale);

    // Includes the logo so that no dust lands on it.
    areas.addWithoutMerging (logoArea * scale);
    return areas;
}
