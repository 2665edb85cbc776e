/*
 * Draws the widget contact sheet on one ContactSheet page, section by section: typefaces, panels,
 * BarButton variants, image fades, knobs and LED meters. Each section builds real components and
 * puts them into a state by setting their fields or calling their timer callbacks directly,
 * instead of waiting on time or the mouse, then places snapshots of them with captions. The knob
 * look-and-feel is owned by drawUiContactSheet so that it outlives every knob, and each knob drops
 * it before being destroyed.
 */
#include "ContactSheet.h"
#include "ContactSheets.h"
#include "UiTestSupport.h"

#include "engine/HalQuorvelAudioProcessor.h"
#include "state/EmbeddedResources.h"
#include "ui/BarButton.h"
#include "ui/EmbeddedTypefaces.h"
#include "ui/EphemeralOverlay.h"
#include "ui/ImageFadeOverlay.h"
#include "ui/InfoPanel.h"
#include "ui/InteractiveSlider.h"
#include "ui/LEDBar.h"
#include "ui/PanelPainting.h"
#include "ui/QuorLookAndFeel.h"

#include <functional>

using namespace UiTestSupport;

namespace
{
juce::Image decodeEmbedded (const char* identifier)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (identifier, size);
    // A missing resource gives an invalid Image; drawBackdrop falls back to a flat fill, and the
    // image fades draw nothing for it.
    return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

// The button is sized to 128 × 34 before the style runs, so a style may resize it, as the preset
// displays do to 200 px.
std::unique_ptr<BarButton> makeButton (const juce::String& text, const std::function<void (BarButton&)>& style)
{
    auto button = std::make_unique<BarButton> (text, getMontserratMediumFont (15.0f));
    button->setSize (128, 34);
    style (*button);
    return button;
}

void addTypefaces (ContactSheet& sheet)
{
    sheet.section ("Typefaces");

    struct Sample
    {
        juce::Font (*factory) (float);
        const char* name;
    };

    const Sample samples[] = {
        {getMontserratBoldFont, "getMontserratBoldFont"},
        {getMontserratMediumFont, "getMontserratMediumFont"},
        {getJostFont, "getJostFont"},
        {getMontserratBoldFontWithFallback, "getMontserratBoldFontWithFallback"},
        {getMontserratMediumFontWithFallback, "getMontserratMediumFontWithFallback"},
        {getMontserratLightFontWithFallback, "getMontserratLightFontWithFallback"},
    };

    // place calls the painter at once, so capturing sample by reference is enough; every face
    // draws the same line at 22 px into a 400 × 34 cell.
    for (const auto& sample : samples)
        sheet.place (400, 34, sample.name,
                     [&sample] (juce::Graphics& g)
                     {
                         g.setColour (juce::Colour (0xFFF2F0E9));
                         g.setFont (sample.factory (22.0f));
                         g.drawText ("Quorvel 12.5 dB  -  TUBE  PUNCH", 0, 0, 400, 34,
                                     juce::Justification::centredLeft);
                     });
}

void addPanels (ContactSheet& sheet)
{
    sheet.section ("Panels");

    const auto background = decodeEmbedded ("QUOR_BG_png");
    // The background is captured by value. Its source rectangle starts at 420, 300 and has the
    // same size as the target, so a crop of it is drawn at 1:1 instead of the whole image scaled
    // down.
    const auto drawBackdrop = [background] (juce::Graphics& g, int w, int h)
    {
        if (background.isValid())
            g.drawImage (background, 0, 0, w, h, 420, 300, w, h);
        else
            g.fillAll (juce::Colour (0xFF5A5A60));
    };

    sheet.place (300, 180, "InfoPanel (default style, radius 12)",
                 [&] (juce::Graphics& g)
                 {
                     drawBackdrop (g, 300, 180);
                     // The panel is 260 × 140 inside the 300 × 180 cell, leaving 20 px of backdrop
                     // on every side of it.
                     InfoPanel panel;
                     panel.setSize (260, 140);
                     g.drawImageAt (snapshot (panel), 20, 20);
                     g.setColour (juce::Colour (0xFFF2F0E9));
                     g.setFont (getMontserratBoldFont (15.0f));
                     g.drawText ("EXTRA CONTROLS", 44, 38, 200, 20, juce::Justification::centredLeft);
                     g.setColour (juce::Colour (0xFFB8B6B0));
                     g.setFont (getMontserratMediumFont (13.0f));
                     g.drawText ("A painted panel with two soft", 44, 70, 220, 18, juce::Justification::centredLeft);
                     g.drawText ("shadows, highlight and shade.", 44, 88, 220, 18, juce::Justification::centredLeft);
                 });

    sheet.place (300, 180, "Callout style from the panel grey",
                 [&] (juce::Graphics& g)
                 {
                     drawBackdrop (g, 300, 180);
                     auto style = makeCalloutPanelStyle (getPanelGreyColour());
                     style.cornerRadius = 12.0f;
                     paintPanel (g, {20.0f, 20.0f, 260.0f, 140.0f}, style);
                     g.setColour (juce::Colour (0xFF1C1C1C));
                     g.setFont (getMontserratBoldFont (13.0f));
                     g.drawText ("FACTORY", 40, 32, 200, 20, juce::Justification::centredLeft);
                     g.setFont (getMontserratMediumFontWithFallback (15.0f));
                     // Rows are 24 px apart, so the names sit at y 56, 80 and 104.
                     int rowY = 56;

                     for (const auto* name : {"Bass Bus", "Drum Bus", "Mix Bus Magic"})
                     {
                         g.setColour (juce::Colour (0xFFF2F0E9));
                         g.drawText (name, 52, rowY, 200, 22, juce::Justification::centredLeft);
                         rowY += 24;
                     }

                     // The translucent highlight is drawn after the text and over the second row,
                     // at y 80.
                     g.setColour (juce::Colours::white.withAlpha (0.12f));
                     g.fillRoundedRectangle (44.0f, 80.0f, 220.0f, 22.0f, 6.0f);
                 });

    sheet.place (300, 180, "Two panels, shadows clipped inside",
                 [&] (juce::Graphics& g)
                 {
                     g.fillAll (juce::Colour (0xFF8C8C90));
                     auto style = makeDefaultPanelStyle();
                     style.cornerRadius = 12.0f;
                     // Two 126 px panels with a 16 px gap between them, one with radius 12 and one
                     // with radius 24, on a flat grey ground.
                     paintPanel (g, {16.0f, 16.0f, 126.0f, 148.0f}, style);
                     style.cornerRadius = 24.0f;
                     paintPanel (g, {158.0f, 16.0f, 126.0f, 148.0f}, style);
                 });
}

void addButtons (ContactSheet& sheet)
{
    sheet.section ("BarButton");

    const auto plain = [] (BarButton&) {};
    const auto grey = [] (BarButton& b) { b.greyStyle = true; };

    struct Variant
    {
        const char* text;
        const char* caption;
        std::function<void (BarButton&)> style;
    };

    // The style lambdas chain several assignments with the comma operator, so each stays a single
    // expression.
    const std::vector<Variant> variants = {
        {"PLAIN", "plain", plain},
        {"PLAIN", "plain, hover", [] (BarButton& b) { b.hoverProgress = 1.0f; }},
        {"PLAIN", "plain, active", [] (BarButton& b) { b.setActive (true); }},
        {"PLAIN", "plain, disabled", [] (BarButton& b) { b.setActive (true), b.setEnabled (false); }},
        {"GREY", "grey", grey},
        {"GREY", "grey, hover", [] (BarButton& b) { b.greyStyle = true, b.hoverProgress = 1.0f; }},
        {"GREY", "grey, toggled on",
         [] (BarButton& b) { b.greyStyle = true, b.setToggleState (true, juce::dontSendNotification); }},
        {"GREY", "grey, disabled", [] (BarButton& b) { b.greyStyle = true, b.setEnabled (false); }},
        {"BYPASS", "solid", [] (BarButton& b) { b.solidStyle = true; }},
        {"BYPASS", "solid, hover blend",
         [] (BarButton& b) { b.solidStyle = true, b.alwaysHoverBlend = true, b.hoverProgress = 1.0f; }},
        {"CLEAN", "solid, custom colours",
         [] (BarButton& b)
         {
             b.solidStyle = b.useCustomColours = true;
             b.customBaseColour = juce::Colour (0xFFF2F0E9);
             b.customTextColour = juce::Colour (0xFF1C1C1C);
         }},
        {"QUOR", "solid, \"hoverARGB\" half",
         [] (BarButton& b)
         {
             b.solidStyle = true;
             // The colour value does not fit in a signed 32-bit int, so it is stored as int64 to
             // keep its value in the property set.
             b.getProperties().set ("hoverARGB", (juce::int64) 0xFF3C8CD8);
             b.hoverProgress = 0.5f;
         }},
        {"OUTLINE", "dark outline", [] (BarButton& b) { b.setDarkOutline (true); }},
        {"A", "left corners rounded",
         [] (BarButton& b) { b.greyStyle = b.lightText = true, b.roundTopRight = b.roundBottomRight = false; }},
        {"B", "right corners rounded",
         [] (BarButton& b) { b.greyStyle = true, b.roundTopLeft = b.roundBottomLeft = false; }},
        {"SQUARE", "corner radius 0", [] (BarButton& b) { b.setCornerRadius (0.0f); }},
        {"NEW", "text cross-fade halfway",
         [] (BarButton& b)
         {
             b.setText ("OLD");
             b.setTextAnimated ("NEW");
             // The timer is stopped and the progress set by hand, so the cross-fade stays frozen
             // halfway instead of moving on.
             b.stopTimer();
             b.textFadeProgress = 0.5f;
         }},
        {"Left, padded", "left justified, padding 12",
         [] (BarButton& b) { b.textJustification = juce::Justification::centredLeft, b.textPadding = 12; }},
    };

    std::vector<std::unique_ptr<BarButton>> buttons;

    for (const auto& variant : variants)
    {
        buttons.push_back (makeButton (variant.text, variant.style));
        sheet.place (*buttons.back(), variant.caption);
    }

    // The preset displays and the flash start a row of their own.
    sheet.endRow();

    struct Display
    {
        const char* name;
        bool dirty;
        const char* caption;
    };

    const Display displays[] = {
        {"Bass Bus", false, "preset display"},
        {"Bass Bus", true, "preset display, modified"},
        {"Snare Sample To Organic Layers", true, "long name, modified"},
    };

    for (const auto& display : displays)
    {
        // The lambda runs inside makeButton, so capturing display by reference is enough; the name
        // and modified flag are passed as component properties instead of as the button's text.
        auto button = makeButton ("",
                                  [&display] (BarButton& b)
                                  {
                                      b.setSize (200, 34);
                                      b.lightText = true;
                                      b.greyStyle = true;
                                      b.getProperties().set ("isPresetDisplay", true);
                                      b.getProperties().set ("presetName", display.name);
                                      b.getProperties().set ("presetDirty", display.dirty);
                                  });
        sheet.place (*button, display.caption);
    }

    auto flashed = makeButton ("COPY A>B", [] (BarButton& b) { b.greyStyle = true; });
    EphemeralOverlay flash;
    flash.setSize (flashed->getWidth(), flashed->getHeight());
    flash.setCornerRadius (flashed->cornerRadius);
    flash.fillColour = juce::Colours::white;
    flash.flash (60, 260, 0.4f, 1);

    // The timer callback is called by hand four times, so the overlay moves on without waiting for
    // real time.
    for (int tick = 0; tick < 4; ++tick)
        flash.timerCallback();

    const auto buttonPicture = snapshot (*flashed);
    const auto flashPicture = snapshot (flash);
    // The overlay's alpha is read separately and applied as opacity when its snapshot is drawn
    // over the button's snapshot.
    const auto flashAlpha = flash.getAlpha();
    sheet.place (buttonPicture.getWidth(), buttonPicture.getHeight(), "EphemeralOverlay flash at peak",
                 [&] (juce::Graphics& g)
                 {
                     g.drawImageAt (buttonPicture, 0, 0);
                     g.setOpacity (flashAlpha);
                     g.drawImageAt (flashPicture, 0, 0);
                 });

    // The timer is stopped before flash goes out of scope.
    flash.stopTimer();
}

void addImageFades (ContactSheet& sheet)
{
    sheet.section ("ImageFadeOverlay");

    const auto base = decodeEmbedded ("QUOR_BG_png");
    const auto quorter = decodeEmbedded ("QUOR_BG_QUORTER_png");

    // The second background is shown at four opacities over the first, which is always at full
    // opacity.
    for (const auto opacity : {0.0f, 0.35f, 0.7f, 1.0f})
    {
        ImageFadeOverlay below, above;
        below.setImage (base);
        below.setImageOpacity (1.0f);
        above.setImage (quorter);
        above.setImageOpacity (opacity);
        below.setSize (240, 194);
        above.setSize (240, 194);

        const auto belowPicture = snapshot (below);
        const auto abovePicture = snapshot (above);
        // The opacity is written with two decimals, as in "0.35".
        sheet.place (240, 194, "second background at " + juce::String (opacity, 2),
                     [&] (juce::Graphics& g)
                     {
                         g.drawImageAt (belowPicture, 0, 0);
                         g.drawImageAt (abovePicture, 0, 0);
                     });
    }
}

void addKnobs (ContactSheet& sheet, QuorLookAndFeel& lookAndFeel)
{
    sheet.section ("Knobs: QuorLookAndFeel and InteractiveSlider");

    const auto makeKnob = [&lookAndFeel] (const char* knobType, double proportion)
    {
        auto knob = std::make_unique<InteractiveSlider>();
        knob->setLookAndFeel (&lookAndFeel);
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        // The same 1.25π to 2.75π sweep that makeEditorBackdrop uses for its knobs.
        knob->setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f,
                                   true);
        knob->setRange (-24.0, 24.0);
        // The proportion is mapped into −24 to 24: 0.5 gives 0 and 0.75 gives 12.
        knob->setValue (-24.0 + 48.0 * proportion, juce::dontSendNotification);
        knob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        knob->readoutFontHeight = 17.0f;
        knob->getProperties().set ("knob_type", knobType);
        knob->setSize (92, 92);
        return knob;
    };

    std::vector<std::unique_ptr<InteractiveSlider>> knobs;
    double proportion = 0.0;

    for (const auto* knobType : {"pink", "red", "orange", "green", "yellow", "blue", "black", "white"})
    {
        knobs.push_back (makeKnob (knobType, proportion));
        sheet.place (*knobs.back(), knobType);
        // The proportion goes up by 1/7 each time, so the eight knobs cover 0 to about 1 in even
        // steps.
        proportion += 1.0 / 7.0;
    }

    sheet.endRow();

    auto pressed = makeKnob ("pink", 0.6);
    pressed->resetReadout();
    sheet.place (*pressed, "pressed: readout in Jost");

    auto fading = makeKnob ("blue", 0.3);
    fading->resetReadout();
    fading->readoutAlpha = 0.45f;
    sheet.place (*fading, "readout fading");

    auto percent = makeKnob ("white", 0.75);
    // The value is set again after the range change, so it does not depend on what setRange does
    // to the old value.
    percent->setRange (0.0, 100.0);
    percent->setValue (75.0, juce::dontSendNotification);
    percent->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xFF1C1C1C));
    percent->getProperties().set ("valueSuffix", "%");
    percent->getProperties().set ("integerDisplay", true);
    percent->resetReadout();
    sheet.place (*percent, "white: Montserrat, \"%\"");

    // A cut filter's knob in whole hertz, showing "OFF" at its end.
    auto filterKnob =
        [&] (const char* colour, double position, juce::Range<double> range, double value, const char* filterParam)
    {
        auto knob = makeKnob (colour, position);
        // The range has to be set before the value: set first, 12000 would be clamped to the old
        // −24 to 24 range and stay at 24.
        knob->setRange (range.getStart(), range.getEnd());
        knob->setValue (value, juce::dontSendNotification);
        knob->getProperties().set ("filterParam", filterParam);
        knob->getProperties().set ("integerDisplay", true);
        knob->resetReadout();
        return knob;
    };

    auto highPass = filterKnob ("green", 0.0, {0.0, 20000.0}, 0.0, "hpf");
    sheet.place (*highPass, "high-pass at OFF");

    auto lowPass = filterKnob ("orange", 0.6, {10.0, 20001.0}, 12000.0, "lpf");
    sheet.place (*lowPass, "low-pass, whole hertz");

    auto editing = makeKnob ("red", 0.5);
    // A double click at the centre of the 92 px knob, with a click count of 2.
    editing->mouseDoubleClick (
        makeMouseEvent (*editing, {46.0f, 46.0f}, juce::ModifierKeys::leftButtonModifier, {46.0f, 46.0f}, 2));

    // If there is no inline editor or no text field in it, the knob is placed without the typed
    // text.
    if (auto* label = editing->inlineEditor.getComponent())
        if (auto* field = label->getCurrentTextEditor())
            field->setText ("12.5", false);

    sheet.place (*editing, "inline entry open");
    // The editor is closed only after the snapshot has been taken.
    editing->closeInlineEditor();

    auto stock = makeKnob ("purple", 0.4);
    sheet.place (*stock, "unknown key: stock slider");

    // Every knob detaches the look-and-feel before it is destroyed at the end of this function,
    // because the look-and-feel belongs to the caller.
    for (auto* knob :
         {pressed.get(), fading.get(), percent.get(), highPass.get(), lowPass.get(), editing.get(), stock.get()})
        knob->setLookAndFeel (nullptr);

    for (auto& knob : knobs)
        knob->setLookAndFeel (nullptr);
}

void addMeters (ContactSheet& sheet)
{
    sheet.section ("LEDBar");

    // A real processor is built for the meters to read, and its outputPeakDb values are written
    // directly.
    HalQuorvelAudioProcessor processor;

    struct Levels
    {
        float left, right;
        const char* caption;
    };

    const Levels levels[] = {
        {-100.0f, -100.0f, "silence"},
        {-30.0f, -24.0f, "-30 / -24 dB"},
        {-11.0f, -6.5f, "-11 / -6.5 dB"},
        {-0.5f, -2.0f, "-0.5 / -2 dB"},
    };

    for (const auto& level : levels)
    {
        // A new meter is made for each level, so no state is carried over from the one before.
        LEDBar meter (processor);
        meter.setSize (48, 200);
        processor.outputPeakDb[0].store (level.left);
        processor.outputPeakDb[1].store (level.right);
        // The timer callback is called directly, so the meter reads the stored peaks before its
        // snapshot is taken.
        meter.timerCallback();
        sheet.place (meter, level.caption);
    }

    LEDBar fullSize (processor);
    fullSize.setSize (60, 278);
    processor.outputPeakDb[0].store (-7.0f);
    processor.outputPeakDb[1].store (-3.0f);
    fullSize.timerCallback();
    sheet.place (fullSize, "full size, -7 / -3 dB");
}
} // namespace

juce::Image drawUiContactSheet()
{
    // Declared before the sheet and passed to addKnobs, so it outlives every knob made there.
    QuorLookAndFeel knobLookAndFeel;
    ContactSheet sheet (1480, 2000);

    addTypefaces (sheet);
    addPanels (sheet);
    addButtons (sheet);
    addImageFades (sheet);
    addKnobs (sheet, knobLookAndFeel);
    addMeters (sheet);

    auto picture = sheet.finish();
    // The picture is taken before the message loop runs, so nothing done by the loop changes it.
    runMessageLoop();
    return picture;
}
