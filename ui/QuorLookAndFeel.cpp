#include "ui/QuorLookAndFeel.h"

#include "state/EmbeddedResources.h"
#include "ui/EmbeddedTypefaces.h"

namespace
{
/** Decodes an embedded picture found by its resource identifier. A picture that is not in this
    build of the library, or does not decode, gives a null image, and its knobs fall back to the
    stock slider. */
juce::Image decodeEmbeddedImage (const char* identifier)
{
    int numBytes = 0;
    const auto* data = BinaryData::getNamedResource (identifier, numBytes);

    if (data == nullptr || numBytes <= 0)
        return {};

    return juce::ImageCache::getFromMemory (data, numBytes);
}
} // namespace

QuorLookAndFeel::QuorLookAndFeel()
{
    loadEmbeddedTypefaces();

    const std::pair<const char*, const char*> pictures[] = {
        {"pink", "QUOR_Knob_Pink_png"},   {"red", "QUOR_Knob_Red_png"},       {"orange", "QUOR_Knob_Orange_png"},
        {"green", "QUOR_Knob_Green_png"}, {"yellow", "QUOR_Knob_Yellow_png"}, {"blue", "QUOR_Knob_Blue_png"},
        {"black", "QUOR_Knob_Black_png"}, {"white", "QUOR_Knob_White_png"},
    };

    for (const auto& [key, identifier] : pictures)
        knobImages[key] = decodeEmbeddedImage (identifier);
}

QuorLookAndFeel::~QuorLookAndFeel() { knobImages.clear(); }

juce::Typeface::Ptr QuorLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    loadEmbeddedTypefaces();

    if (auto typeface = findEmbeddedTypeface (font))
        return typeface;

    return getMontserratMediumTypeface();
}

void QuorLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                        juce::Slider& slider)
{
    const auto key = slider.getProperties()["knob_type"].toString();
    const auto found = knobImages.find (key);

    if (found == knobImages.end() || !found->second.isValid() || found->second.getWidth() < 1 ||
        found->second.getHeight() < 1)
    {
        LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPosProportional, rotaryStartAngle,
                                          rotaryEndAngle, slider);
        return;
    }

    const auto& image = found->second;
    const auto imageWidth = (float) image.getWidth();
    const auto imageHeight = (float) image.getHeight();

    // The picture is centred in the knob component itself, not in the area JUCE passes in, so that a
    // knob looks the same whatever text box settings the slider has.
    const auto knobWidth = (float) slider.getWidth();
    const auto knobHeight = (float) slider.getHeight();

    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const auto scale = juce::jmin (knobWidth / imageWidth, knobHeight / imageHeight);

    const auto transform =
        juce::AffineTransform::rotation (angle, imageWidth * 0.5f, imageHeight * 0.5f)
            .scaled (scale)
            .translated ((knobWidth - scale * imageWidth) * 0.5f, (knobHeight - scale * imageHeight) * 0.5f);

    // Pictures are scaled and rotated on every paint; low quality resampling would shimmer.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (image, transform, false);
}
