#include "ui/StackBlur.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** The published multiplier and shift of a few radii, copied from the algorithm's tables. */
struct PublishedDivision
{
    int radius;
    juce::uint32 multiplier;
    int shift;
};

const PublishedDivision publishedDivisions[] = {
    {0, 512, 9},   {1, 512, 11},  {2, 456, 12},  {3, 512, 13},   {4, 328, 13},   {10, 271, 15},  {22, 496, 18},
    {44, 259, 19}, {45, 496, 20}, {90, 507, 22}, {180, 257, 23}, {181, 507, 24}, {254, 259, 24},
};

/** A channel-by-channel picture: width x height pixels of numChannels bytes. */
using Pixels = std::vector<int>;

/** The blur written the slow, obvious way: every output is the weighted sum of its neighbours
    (weight radius + 1 - distance, ends repeated), times the multiplier, shifted right. */
Pixels referenceBlur (Pixels pixels, int width, int height, int numChannels, int radius)
{
    const auto division = getStackBlurDivision (radius);

    const auto blurPass = [&] (bool horizontal)
    {
        Pixels out (pixels.size());

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < numChannels; ++c)
                {
                    juce::uint64 sum = 0;

                    for (int d = -radius; d <= radius; ++d)
                    {
                        const auto sx = horizontal ? juce::jlimit (0, width - 1, x + d) : x;
                        const auto sy = horizontal ? y : juce::jlimit (0, height - 1, y + d);
                        const auto weight = (juce::uint64) (radius + 1 - std::abs (d));
                        sum += weight * (juce::uint64) pixels[(size_t) ((sy * width + sx) * numChannels + c)];
                    }

                    out[(size_t) ((y * width + x) * numChannels + c)] =
                        (int) ((sum * division.multiplier) >> division.shift);
                }

        pixels = out;
    };

    blurPass (true);
    blurPass (false);
    return pixels;
}

Pixels readPixels (const juce::Image& image, int numChannels)
{
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
    Pixels pixels;

    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            for (int c = 0; c < numChannels; ++c)
                pixels.push_back (bitmap.getPixelPointer (x, y)[c]);

    return pixels;
}

/** An image of the format with bytes from a fixed pseudo-random sequence. */
juce::Image makeNoiseImage (juce::Image::PixelFormat format, int width, int height, int numChannels)
{
    juce::Image image (format, width, height, true, juce::SoftwareImageType());
    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);
    juce::Random random (1234);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < numChannels; ++c)
                bitmap.getPixelPointer (x, y)[c] = (juce::uint8) random.nextInt (256);

    return image;
}
} // namespace

TEST (StackBlur, DivisionTablesMatchThePublishedOnes)
{
    for (const auto& published : publishedDivisions)
    {
        const auto division = getStackBlurDivision (published.radius);
        EXPECT_EQ (division.multiplier, published.multiplier) << "radius " << published.radius;
        EXPECT_EQ (division.shift, published.shift) << "radius " << published.radius;
    }
}

TEST (StackBlur, MatchesTheDirectWeightedSumOnTinyImages)
{
    struct FormatCase
    {
        juce::Image::PixelFormat format;
        int numChannels;
        void (*blur) (juce::Image&, int);
    };

    const FormatCase formats[] = {
        {juce::Image::ARGB, 4, blurImageARGB},
        {juce::Image::RGB, 3, blurImageRGB},
        {juce::Image::SingleChannel, 1, blurImageSingleChannel},
    };

    // Radii below, at and far above the image size, so the repeated end pixels are exercised.
    for (const auto& format : formats)
        for (const auto radius : {1, 2, 3, 9})
        {
            auto image = makeNoiseImage (format.format, 7, 5, format.numChannels);
            const auto expected =
                referenceBlur (readPixels (image, format.numChannels), 7, 5, format.numChannels, radius);

            format.blur (image, radius);

            EXPECT_EQ (readPixels (image, format.numChannels), expected)
                << "channels " << format.numChannels << ", radius " << radius;
        }
}

TEST (StackBlur, OnePixelLinesAndUniformImagesStayAsTheyAre)
{
    auto single = makeNoiseImage (juce::Image::SingleChannel, 1, 1, 1);
    const auto before = readPixels (single, 1);
    blurImageSingleChannel (single, 5);
    // A lone pixel blurs with copies of itself; the multiply and shift may lose at most one step.
    EXPECT_NEAR (readPixels (single, 1)[0], before[0], 1);

    juce::Image uniform (juce::Image::ARGB, 12, 9, false, juce::SoftwareImageType());
    uniform.clear (uniform.getBounds(), juce::Colour (0xff808080));
    const auto uniformBefore = readPixels (uniform, 4);
    blurImageARGB (uniform, 4);
    const auto uniformAfter = readPixels (uniform, 4);

    for (size_t i = 0; i < uniformBefore.size(); ++i)
        EXPECT_NEAR (uniformAfter[i], uniformBefore[i], 1);
}

TEST (StackBlur, KernelsLeaveOtherFormatsAlone)
{
    auto rgb = makeNoiseImage (juce::Image::RGB, 6, 4, 3);
    const auto before = readPixels (rgb, 3);

    blurImageARGB (rgb, 2);
    blurImageSingleChannel (rgb, 2);

    EXPECT_EQ (readPixels (rgb, 3), before);
}
