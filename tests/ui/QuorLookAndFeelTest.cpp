/*
 * Checks that the knob look-and-feel draws a picture chosen by the slider's "knob_type" property,
 * centred in the slider, scaled to the slider's shorter side and turned by the slider's angle. It
 * also checks that the look-and-feel falls back to the stock rotary slider when no usable picture
 * matches. One subclass plants a test picture in the inherited knobImages map, so the drawing can
 * be checked against known pixels; another exposes that map to check which embedded pictures were
 * decoded. Wherever a slider is given one of these look-and-feels, it is reset to null before the
 * look-and-feel leaves scope.
 */
#include "UiTestSupport.h"

#include "ui/QuorLookAndFeel.h"

#include <gtest/gtest.h>

using namespace UiTestSupport;

namespace
{
/** The knob look-and-feel with a picture of our own under a key, so the drawing can be checked
    whatever pictures this build embeds. */
class KnobLookAndFeelWithPicture : public QuorLookAndFeel
{
public:
    // Writes into the map the base constructor has already filled, replacing any entry under the
    // same key.
    KnobLookAndFeelWithPicture (const juce::String& key, juce::Image picture) { knobImages[key] = std::move (picture); }
};

constexpr int pictureSize = 40;

/** A blue disc with a red pointer at twelve o'clock, 13 pixels above the centre. */
juce::Image makePointerPicture()
{
    // The image is cleared to transparent, so pixels outside the disc keep alpha 0.
    juce::Image picture (juce::Image::ARGB, pictureSize, pictureSize, true, juce::SoftwareImageType());
    juce::Graphics g (picture);
    g.setColour (juce::Colours::blue);
    g.fillEllipse (2.0f, 2.0f, 36.0f, 36.0f);
    g.setColour (juce::Colours::red);
    // The pointer spans x 17 to 23 and y 3 to 11. Its middle, (20, 7), is 13 pixels above the
    // centre (20, 20).
    g.fillRect (17.0f, 3.0f, 6.0f, 8.0f);
    return picture;
}

bool isRed (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; }
bool isBlue (juce::Colour c) { return c.getBlue() > 200 && c.getRed() < 60; }

/** A knob turning through half a circle, from twelve o'clock (0) to six o'clock (1). */
void setUpKnob (juce::Slider& knob, int width, int height, const juce::String& knobType)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setRange (0.0, 1.0);
    // Start angle 0 and end angle pi, measured clockwise from twelve o'clock, so value 0.5 points
    // right.
    knob.setRotaryParameters (0.0f, juce::MathConstants<float>::pi, true);
    knob.setSize (width, height);

    // An empty type leaves the property unset, as it is on the stock comparison knobs.
    if (knobType.isNotEmpty())
        knob.getProperties().set ("knob_type", knobType);
}
} // namespace

TEST (QuorLookAndFeel, PictureIsCentredAndTurnedBySliderAngle)
{
    KnobLookAndFeelWithPicture lookAndFeel ("pink", makePointerPicture());
    juce::Slider knob;
    setUpKnob (knob, 100, 60, "pink");
    knob.setLookAndFeel (&lookAndFeel);

    // The picture is scaled by 60 / 40 and centred at (50, 30); the pointer sits 19.5 px from it.
    struct Case
    {
        double value;
        juce::Point<int> pointer;
        juce::Point<int> body;
    };

    // At a scale of 60 / 40, the pointer's 13 pixels become 19.5. Value 0 puts it near (50, 30 -
    // 19.5), a quarter-turn moves it to (69, 30) and a half-turn to (50, 49), and the opposite
    // side of the disc shows blue each time.
    const Case cases[] = {
        {0.0, {50, 11}, {50, 49}},
        {0.5, {69, 30}, {31, 30}},
        {1.0, {50, 49}, {50, 11}},
    };

    for (const auto& c : cases)
    {
        knob.setValue (c.value);
        const auto picture = snapshot (knob);

        EXPECT_TRUE (isRed (picture.getPixelAt (c.pointer.x, c.pointer.y))) << "value " << c.value;
        EXPECT_TRUE (isBlue (picture.getPixelAt (c.body.x, c.body.y))) << "value " << c.value;
        // Beside the 60-pixel picture nothing is drawn.
        EXPECT_EQ (picture.getPixelAt (8, 30).getAlpha(), 0);
        EXPECT_EQ (picture.getPixelAt (92, 30).getAlpha(), 0);
    }

    knob.setLookAndFeel (nullptr);
}

TEST (QuorLookAndFeel, TallKnobIsCentredVertically)
{
    KnobLookAndFeelWithPicture lookAndFeel ("blue", makePointerPicture());
    juce::Slider knob;
    setUpKnob (knob, 60, 100, "blue");
    knob.setLookAndFeel (&lookAndFeel);
    knob.setValue (0.0);

    const auto picture = snapshot (knob);

    // A 60 by 100 slider again gets a 60-pixel picture, centred at (30, 50), so the pointer lands
    // near y 31 and the body near y 69. Rows 8 and 92 lie above and below the picture.
    EXPECT_TRUE (isRed (picture.getPixelAt (30, 31)));
    EXPECT_TRUE (isBlue (picture.getPixelAt (30, 69)));
    EXPECT_EQ (picture.getPixelAt (30, 8).getAlpha(), 0);
    EXPECT_EQ (picture.getPixelAt (30, 92).getAlpha(), 0);

    knob.setLookAndFeel (nullptr);
}

TEST (QuorLookAndFeel, AreaArgumentsDoNotMoveThePicture)
{
    KnobLookAndFeelWithPicture lookAndFeel ("red", makePointerPicture());
    juce::Slider knob;
    setUpKnob (knob, 100, 60, "red");
    knob.setValue (0.25);

    const auto draw = [&] (juce::Rectangle<int> area)
    {
        juce::Image image (juce::Image::ARGB, 100, 60, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // A full area and a small offset one must draw the same pixels, so the picture's place has
        // to come from the slider itself.
        lookAndFeel.drawRotarySlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0.25f, 0.0f,
                                      juce::MathConstants<float>::pi, knob);
        return image;
    };

    EXPECT_TRUE (samePixels (draw ({0, 0, 100, 60}), draw ({37, 5, 20, 11})));
}

TEST (QuorLookAndFeel, KnobsWithoutAUsablePictureAreStockRotarySliders)
{
    KnobLookAndFeelWithPicture lookAndFeel ("pink", makePointerPicture());
    KnobLookAndFeelWithPicture lookAndFeelWithNullPicture ("green", juce::Image());
    juce::LookAndFeel_V4 stock;

    struct Case
    {
        juce::LookAndFeel* lookAndFeel;
        const char* knobType;
    };

    // No type, a type that differs only in case, a type with no picture, and a key whose picture
    // is null: each must draw exactly like LookAndFeel_V4.
    const Case cases[] = {
        {&lookAndFeel, ""},
        {&lookAndFeel, "Pink"},
        {&lookAndFeel, "purple"},
        {&lookAndFeelWithNullPicture, "green"},
    };

    for (const auto& c : cases)
    {
        juce::Slider knob, stockKnob;
        setUpKnob (knob, 80, 80, c.knobType);
        setUpKnob (stockKnob, 80, 80, {});
        knob.setValue (0.3);
        stockKnob.setValue (0.3);
        knob.setLookAndFeel (c.lookAndFeel);
        stockKnob.setLookAndFeel (&stock);

        EXPECT_TRUE (samePixels (snapshot (knob), snapshot (stockKnob))) << "knob_type " << c.knobType;

        knob.setLookAndFeel (nullptr);
        stockKnob.setLookAndFeel (nullptr);
    }
}

namespace
{
/** Reads the pictures the real look-and-feel decoded. */
struct InspectableKnobLookAndFeel : QuorLookAndFeel
{
    const std::map<juce::String, juce::Image>& getKnobImages() const { return knobImages; }
};
} // namespace

TEST (QuorLookAndFeel, DecodesTheEightEmbeddedKnobPictures)
{
    InspectableKnobLookAndFeel lookAndFeel;
    const auto& pictures = lookAndFeel.getKnobImages();

    // The base constructor must have decoded exactly eight pictures, one for each key listed
    // below.
    ASSERT_EQ (pictures.size(), 8u);

    for (const auto* key : {"pink", "red", "orange", "green", "yellow", "blue", "black", "white"})
    {
        const auto found = pictures.find (key);
        ASSERT_NE (found, pictures.end()) << key;
        EXPECT_TRUE (found->second.isValid()) << key;
        EXPECT_GT (found->second.getWidth(), 0) << key;
    }

    // With a picture the knob is no longer the stock slider.
    juce::LookAndFeel_V4 stock;
    juce::Slider knob, stockKnob;
    setUpKnob (knob, 80, 80, "pink");
    setUpKnob (stockKnob, 80, 80, {});
    knob.setLookAndFeel (&lookAndFeel);
    stockKnob.setLookAndFeel (&stock);

    // The decoded "pink" picture must make the knob differ from the stock drawing.
    EXPECT_FALSE (samePixels (snapshot (knob), snapshot (stockKnob)));

    knob.setLookAndFeel (nullptr);
    stockKnob.setLookAndFeel (nullptr);
}
