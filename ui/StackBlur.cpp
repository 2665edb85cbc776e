#include "ui/StackBlur.h"

#include <array>
#include <vector>

namespace
{
constexpr int maxRadius = 254;

/** The algorithm's published tables: for each radius the smallest shift whose multiplier,
    2^shift / (radius + 1)^2 rounded up, exceeds 256. That keeps the multiplier at 9 bits, so a
    channel's weighted sum times the multiplier stays within 32 bits. */
struct DivisionTables
{
    std::array<juce::uint32, maxRadius + 1> multipliers{};
    std::array<int, maxRadius + 1> shifts{};

    constexpr DivisionTables()
    {
        for (int radius = 0; radius <= maxRadius; ++radius)
        {
            const auto divisor = (juce::uint64) (radius + 1) * (juce::uint64) (radius + 1);
            int shift = 0;

            while (((juce::uint64) 1 << shift) <= 256 * divisor)
                ++shift;

            multipliers[(size_t) radius] = (juce::uint32) ((((juce::uint64) 1 << shift) + divisor - 1) / divisor);
            shifts[(size_t) radius] = shift;
        }
    }
};

constexpr DivisionTables divisionTables;

/** Blurs one row or column of numChannels-byte pixels, step bytes apart, in place. Writing in
    place is safe: the pixel read for the running window is always ahead of the one written, except
    at the very end where the value read is no longer used. */
template <int numChannels>
void blurLine (juce::uint8* data, int count, int step, int radius, juce::uint8* stack)
{
    const auto division = getStackBlurDivision (radius);
    const int stackSize = 2 * radius + 1;
    const int last = count - 1;

    juce::uint32 sum[numChannels]{}, sumIn[numChannels]{}, sumOut[numChannels]{};

    // The left half of the window and the centre: the first pixel, repeated, weights 1 to radius + 1.
    for (int i = 0; i <= radius; ++i)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            const juce::uint32 value = data[c];
            stack[i * numChannels + c] = (juce::uint8) value;
            sum[c] += value * (juce::uint32) (i + 1);
            sumOut[c] += value;
        }
    }

    // The right half: the next pixels (the last one repeated past the end), weights radius to 1.
    for (int i = 1; i <= radius; ++i)
    {
        const auto* source = data + juce::jmin (i, last) * step;

        for (int c = 0; c < numChannels; ++c)
        {
            const juce::uint32 value = source[c];
            stack[(i + radius) * numChannels + c] = (juce::uint8) value;
            sum[c] += value * (juce::uint32) (radius + 1 - i);
            sumIn[c] += value;
        }
    }

    int stackPointer = radius;
    int readIndex = juce::jmin (radius, last);

    for (int x = 0; x < count; ++x)
    {
        auto* destination = data + x * step;

        for (int c = 0; c < numChannels; ++c)
        {
            destination[c] =
                (juce::uint8) (((juce::uint64) sum[c] * division.multiplier) >> (juce::uint32) division.shift);
            sum[c] -= sumOut[c];
        }

        auto stackStart = stackPointer + stackSize - radius;

        if (stackStart >= stackSize)
            stackStart -= stackSize;

        auto* leaving = stack + stackStart * numChannels;

        if (readIndex < last)
            ++readIndex;

        const auto* source = data + readIndex * step;

        for (int c = 0; c < numChannels; ++c)
        {
            sumOut[c] -= leaving[c];
            leaving[c] = source[c];
            sumIn[c] += source[c];
            sum[c] += sumIn[c];
        }

        if (++stackPointer >= stackSize)
            stackPointer = 0;

        const auto* centre = stack + stackPointer * numChannels;

        for (int c = 0; c < numChannels; ++c)
        {
            sumOut[c] += centre[c];
            sumIn[c] -= centre[c];
        }
    }
}

template <int numChannels>
void stackBlur (juce::Image& image, int radius)
{
    if (!image.isValid() || radius < 1)
        return;

    radius = juce::jmin (radius, maxRadius);

    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);

    // Formats whose pixels are not numChannels bytes wide are not ours to blur.
    if (bitmap.pixelStride != numChannels || bitmap.width < 1 || bitmap.height < 1)
        return;

    std::vector<juce::uint8> stack ((size_t) ((2 * radius + 1) * numChannels));

    for (int y = 0; y < bitmap.height; ++y)
        blurLine<numChannels> (bitmap.getLinePointer (y), bitmap.width, bitmap.pixelStride, radius, stack.data());

    for (int x = 0; x < bitmap.width; ++x)
        blurLine<numChannels> (bitmap.getPixelPointer (x, 0), bitmap.height, bitmap.lineStride, radius, stack.data());
}
} // namespace

StackBlurDivision getStackBlurDivision (int radius)
{
    const auto index = (size_t) juce::jlimit (0, maxRadius, radius);
    return {divisionTables.multipliers[index], divisionTables.shifts[index]};
}

void blurImageARGB (juce::Image& image, int radius)
{
    if (image.getFormat() == juce::Image::ARGB)
        stackBlur<4> (image, radius);
}

void blurImageRGB (juce::Image& image, int radius)
{
    if (image.getFormat() == juce::Image::RGB)
        stackBlur<3> (image, radius);
}

void blurImageSingleChannel (juce::Image& image, int radius)
{
    if (image.getFormat() == juce::Image::SingleChannel)
        stackBlur<1> (image, radius);
}
