#include "KnobPainter.h"

namespace
{
juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
{
    return juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
}

float luminance (juce::Colour colour)
{
    return 0.2126f * colour.getFloatRed() + 0.7152f * colour.getFloatGreen() + 0.0722f * colour.getFloatBlue();
}
} // namespace

juce::Image KnobPainter::render (const KnobFace& face)
{
    const auto size = (float) sizePx;
    const auto centre = juce::Point<float> (0.5f * size, 0.5f * size);
    const auto outerRadius = 0.5f * size - 4.0f;
    const auto capRadius = outerRadius * 0.78f;
    const auto isLight = luminance (face.face) > 0.6f;

    juce::Image image (juce::Image::ARGB, sizePx, sizePx, true);
    juce::Graphics g (image);

    // Skirt: a darker collar around the cap, a little darker again at its outer edge.
    const auto skirtEdge = face.face.darker (isLight ? 0.35f : 0.75f);
    const auto skirtInner = face.face.darker (isLight ? 0.12f : 0.35f);
    juce::ColourGradient skirt (skirtInner, centre, skirtEdge, centre.translated (outerRadius, 0.0f), true);
    skirt.addColour ((double) (capRadius / outerRadius), skirtInner);
    g.setGradientFill (skirt);
    g.fillEllipse (circle (centre, outerRadius));

    // Grip: fine grooves round the collar, each with a faint lit edge beside it.
    const auto notchCount = 60;
    for (int i = 0; i < notchCount; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) notchCount;
        const auto along = juce::Point<float> (std::sin (angle), -std::cos (angle));
        const auto across = juce::Point<float> (-along.y, along.x);
        const auto from = centre + along * (capRadius + 7.0f);
        const auto to = centre + along * (outerRadius - 4.0f);

        g.setColour (juce::Colours::black.withAlpha (isLight ? 0.10f : 0.22f));
        g.drawLine (juce::Line<float> (from, to), 1.8f);
        g.setColour (juce::Colours::white.withAlpha (isLight ? 0.20f : 0.05f));
        g.drawLine (juce::Line<float> (from + across * 1.8f, to + across * 1.8f), 1.0f);
    }

    // Crisp outer edge so the knob stands off any background.
    g.setColour (juce::Colours::black.withAlpha (isLight ? 0.35f : 0.55f));
    g.drawEllipse (circle (centre, outerRadius - 0.75f), 1.5f);
    g.setColour (juce::Colours::white.withAlpha (isLight ? 0.35f : 0.12f));
    g.drawEllipse (circle (centre, outerRadius - 2.6f), 1.0f);

    // The cap casts a soft ring of shadow onto the collar, so it reads as raised.
    juce::ColourGradient lift (juce::Colours::black.withAlpha (0.45f), centre, juce::Colours::black.withAlpha (0.0f),
                               centre.translated (capRadius + 9.0f, 0.0f), true);
    lift.addColour ((double) (capRadius / (capRadius + 9.0f)), juce::Colours::black.withAlpha (0.45f));
    g.setGradientFill (lift);
    g.fillEllipse (circle (centre, capRadius + 9.0f));

    // Cap: a gently domed face, brightest in the middle.
    juce::ColourGradient cap (face.face.brighter (isLight ? 0.04f : 0.18f), centre,
                              face.face.darker (isLight ? 0.10f : 0.16f), centre.translated (capRadius, 0.0f), true);
    cap.addColour (0.6, face.face);
    g.setGradientFill (cap);
    g.fillEllipse (circle (centre, capRadius));

    // Bevel: a bright lip just inside the cap's edge, a dark line just outside it.
    g.setColour (juce::Colours::white.withAlpha (isLight ? 0.7f : 0.22f));
    g.drawEllipse (circle (centre, capRadius - 1.6f), 1.6f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawEllipse (circle (centre, capRadius + 0.5f), 1.2f);

    // Pointer: from the cap's middle out across the collar, with a shadow line so it reads on any face.
    const auto pointerTop = centre.y - outerRadius + 10.0f;
    const auto pointerBottom = centre.y - capRadius * 0.56f; // clear of the value read-out in the middle
    const auto pointerWidth = 9.0f;
    juce::Path pointer;
    pointer.addRoundedRectangle (centre.x - 0.5f * pointerWidth, pointerTop, pointerWidth, pointerBottom - pointerTop,
                                 0.5f * pointerWidth);

    g.setColour ((isLight ? juce::Colours::white : juce::Colours::black).withAlpha (0.25f));
    g.strokePath (pointer, juce::PathStrokeType (3.0f));
    g.setColour (face.indicator);
    g.fillPath (pointer);

    return image;
}
