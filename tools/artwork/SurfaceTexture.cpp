/*
 * Generates the procedural textures behind the backgrounds. paintSurface writes every pixel of the
 * base image from a vertical colour gradient, a vignette and value noise. wearPrint scales the
 * alpha of each visible pixel of the print layer by two noise patterns. scatterDust paints specks,
 * smudges and strokes from a seeded random sequence, clipped away from the given areas. Every
 * noise and random source starts from a fixed seed rather than the clock, and the last two
 * functions do nothing unless style.worn is set.
 */
#include "SurfaceTexture.h"

#include "ArtworkRandom.h"
#include "ValueNoise.h"

namespace
{
// Clamps, then eases: for example, smoothStep (0.45, 1.5, 0.975) gives t = 0.5 and returns 0.5.
// edge0 must differ from edge1, or the division is by zero.
float smoothStep (float edge0, float edge1, float x) noexcept
{
    const auto t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Rounds and clamps, so a lift that pushes a channel below 0 or above 255 saturates instead of
// wrapping.
juce::uint8 toByte (float value) noexcept { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (value)); }

// Each noise field has its own seed; the dust seed is 64-bit for ArtworkRandom.
constexpr std::uint32_t grainSeed = 0x51a7e001u;
constexpr std::uint32_t mottleSeed = 0x51a7e002u;
constexpr std::uint32_t rubSeed = 0x51a7e003u;
constexpr std::uint32_t streakSeed = 0x51a7e004u;
constexpr std::uint32_t inkSeed = 0x51a7e005u;
constexpr std::uint64_t dustSeed = 0x51a7e006u;
} // namespace

void SurfaceTexture::paintSurface (juce::Image& image, const SurfaceStyle& style)
{
    const ValueNoise grainNoise (grainSeed), mottleNoise (mottleSeed), rubNoise (rubSeed), streakNoise (streakSeed);

    const auto width = image.getWidth();
    const auto height = image.getHeight();
    const auto halfWidth = 0.5f * (float) width;
    const auto halfHeight = 0.5f * (float) height;

    // Noise coordinates are in units of the image's short side so that the texture keeps its
    // character if the picture is ever rendered at another size.
    const auto unit = (float) juce::jmin (width, height);

    // Write-only: earlier pixel contents are never read.
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        // Runs 0 at the top row to 1 at the bottom; jmax keeps a one-row image from dividing by
        // zero.
        const auto along = (float) y / (float) juce::jmax (1, height - 1);
        const auto base = style.surfaceTop.interpolatedWith (style.surfaceBottom, along);
        const auto ny = ((float) y - halfHeight) / halfHeight;

        for (int x = 0; x < width; ++x)
        {
            const auto nx = ((float) x - halfWidth) / halfWidth;
            // Weighting nx by 0.75 stretches the vignette sideways: the side edges sit at 0.87,
            // the top and bottom at 1, and the corners at 1.32, where smoothStep gives about 0.92
            // of the vignette strength.
            const auto distance = std::sqrt (0.75f * nx * nx + ny * ny);
            const auto shade = 1.0f - style.vignette * smoothStep (0.45f, 1.5f, distance);

            // Grain in blocks of two pixels: as fine as the eye sees on a high-density screen, and
            // a quarter of the entropy of per-pixel noise, which keeps the PNG small.
            auto lift = style.grain * 2.0f * (grainNoise.lattice (x / 2, y / 2) - 0.5f);

            if (style.mottle > 0.0f)
            {
                const auto u = (float) x / unit;
                const auto v = (float) y / unit;
                // Five cycles across the short side, five octaves.
                lift += style.mottle * 2.0f * (mottleNoise.fractal (u * 5.0f, v * 5.0f, 5) - 0.5f);

                // Patches where the finish has been rubbed thin show a lighter, greyer base.
                lift += 1.6f * style.mottle * smoothStep (0.56f, 0.78f, rubNoise.fractal (u * 2.6f, v * 2.6f, 4));

                // Faint horizontal streaks, like a surface that was wiped many times.
                lift += 0.35f * style.mottle * 2.0f * (streakNoise.fractal (u * 3.0f, v * 220.0f, 2) - 0.5f);
            }

            // Shade scales only the base colour, while lift is added equally to all three
            // channels, so the texture changes brightness without tinting.
            pixels.setPixelColour (x, y,
                                   juce::Colour (toByte ((float) base.getRed() * shade + lift),
                                                 toByte ((float) base.getGreen() * shade + lift),
                                                 toByte ((float) base.getBlue() * shade + lift)));
        }
    }
}

void SurfaceTexture::wearPrint (juce::Image& printLayer, const SurfaceStyle& style)
{
    if (!style.worn)
        return;

    const ValueNoise inkNoise (inkSeed);
    const auto unit = (float) juce::jmin (printLayer.getWidth(), printLayer.getHeight());

    juce::Image::BitmapData pixels (printLayer, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < printLayer.getHeight(); ++y)
    {
        for (int x = 0; x < printLayer.getWidth(); ++x)
        {
            const auto colour = pixels.getPixelColour (x, y);

            // Fully transparent pixels have no ink to thin.
            if (colour.getAlpha() == 0)
                continue;

            const auto u = (float) x / unit;
            const auto v = (float) y / unit;

            // Broad rubbing thins the ink gently; a finer pattern takes out small flecks.
            const auto broad = 0.82f + 0.18f * smoothStep (0.30f, 0.62f, inkNoise.fractal (u * 9.0f, v * 9.0f, 3));
            const auto flecks =
                0.50f + 0.50f * smoothStep (0.32f, 0.46f, inkNoise.fractal (u * 140.0f + 40.0f, v * 140.0f, 2));
            pixels.setPixelColour (x, y, colour.withMultipliedAlpha (broad * flecks));
        }
    }
}

void SurfaceTexture::scatterDust (juce::Image& image, const SurfaceStyle& style,
                                  const juce::RectangleList<float>& keepClear)
{
    if (!style.worn)
        return;

    ArtworkRandom random (dustSeed);
    juce::Graphics g (image);
    // Each area is rounded to whole pixels and cut out of the clip, so no mark below lands on a
    // control.
    for (const auto& area : keepClear)
        g.excludeClipRegion (area.toNearestIntEdges());

    const auto width = (float) image.getWidth();
    const auto height = (float) image.getHeight();
    const auto area = width * height;
    const auto dustColour = juce::Colour (0xffcfc8b8);

    // Fine specks: many faint, a few bright, as real dust settles.
    const auto speckCount = (int) (area / 700.0f);
    // Changing the number or order of random draws anywhere in these loops changes every later
    // draw, and so moves all the dust.
    for (int i = 0; i < speckCount; ++i)
    {
        const auto x = random.between (0.0f, width);
        const auto y = random.between (0.0f, height);
        // Cubing a value in 0..1 keeps most strengths small, so alpha stays near 0.05 unless the
        // draw is close to 1.
        const auto strength = std::pow (random.nextFloat(), 3.0f);
        const auto radius = 0.45f + 1.3f * std::pow (random.nextFloat(), 2.5f);
        g.setColour (dustColour.withAlpha (0.05f + 0.5f * strength));
        g.fillEllipse (x - radius, y - radius, 2.0f * radius, 2.0f * radius);
    }

    // Soft smudges of settled dust.
    const auto smudgeCount = (int) (area / 45000.0f);
    for (int i = 0; i < smudgeCount; ++i)
    {
        const auto centre = juce::Point<float> (random.between (0.0f, width), random.between (0.0f, height));
        const auto radius = random.between (6.0f, 26.0f);
        juce::ColourGradient smudge (dustColour.withAlpha (random.between (0.015f, 0.04f)), centre,
                                     dustColour.withAlpha (0.0f), centre.translated (radius, 0.0f), true);
        g.setGradientFill (smudge);
        g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    }

    // Fibres and hairline scratches: short bent strokes in random directions.
    const auto strokeCount = (int) (area / 28000.0f);
    for (int i = 0; i < strokeCount; ++i)
    {
        const auto start = juce::Point<float> (random.between (0.0f, width), random.between (0.0f, height));
        const auto isScratch = random.nextFloat() < 0.45f;
        const auto length = isScratch ? random.between (40.0f, 260.0f) : random.between (8.0f, 40.0f);
        // Scratches run within 0.35 rad of horizontal or of vertical; fibres take any direction.
        const auto angle = isScratch ? random.between (-0.35f, 0.35f) +
                                           (random.nextFloat() < 0.5f ? 0.0f : juce::MathConstants<float>::pi * 0.5f)
                                     : random.between (0.0f, juce::MathConstants<float>::twoPi);
        // Pushes the curve's midpoint sideways by up to a quarter of its length.
        const auto bend = random.between (-0.25f, 0.25f) * length;

        const auto direction = juce::Point<float> (std::cos (angle), std::sin (angle));
        const auto normal = juce::Point<float> (-direction.y, direction.x);
        const auto end = start + direction * length;
        const auto control = (start + end) * 0.5f + normal * bend;

        juce::Path stroke;
        stroke.startNewSubPath (start);
        stroke.quadraticTo (control, end);

        g.setColour (dustColour.withAlpha (isScratch ? random.between (0.04f, 0.11f) : random.between (0.10f, 0.28f)));
        g.strokePath (stroke,
                      juce::PathStrokeType (isScratch ? random.between (0.6f, 1.1f) : random.between (0.8f, 1.4f),
                                            juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}
