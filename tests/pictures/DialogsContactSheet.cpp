#include "ContactSheet.h"
#include "ContactSheets.h"
#include "DialogTestSupport.h"
#include "HeadlessDesktop.h"

#include "state/EmbeddedResources.h"
#include "ui/HalGlobalLNF.h"
#include "ui/PresetCalloutContent.h"

using namespace DialogTestSupport;
using namespace UiTestSupport;
using HalDialog::ConfirmContent;
using HalDialog::PresetCalloutContent;
using HalDialog::PresetNameContent;
using HalDialog::TextInputContent;

namespace
{
constexpr int editorWidth = 752;
constexpr int editorHeight = 608;

juce::Image decodeEmbedded (const char* identifier)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (identifier, size);
    // A missing resource gives an invalid Image; the callers fill a flat colour or skip the knob
    // instead.
    return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

/** A stand-in for the editor's window: the background with knobs in their wells and the preset
    buttons of the top bar, so that dialogs and the menu can be seen where they will sit. */
juce::Image makeEditorBackdrop (bool presetButtonsHovered)
{
    juce::Image backdrop (juce::Image::ARGB, editorWidth, editorHeight, true, juce::SoftwareImageType());
    juce::Graphics g (backdrop);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const auto background = decodeEmbedded ("QUOR_BG_png");

    // With the background missing, a flat fill still gives the dialogs something to sit on.
    if (background.isValid())
        g.drawImage (background, backdrop.getBounds().toFloat());
    else
        g.fillAll (juce::Colour (0xFF2A2A2E));

    struct Knob
    {
        const char* resource;
        float centreX, centreY, size, turn;
    };

    const Knob knobs[] = {
        {"QUOR_Knob_Pink_png", 112, 180, 116, 0.35f},   {"QUOR_Knob_Red_png", 272, 180, 116, 0.6f},
        {"QUOR_Knob_Orange_png", 432, 180, 116, 0.2f},  {"QUOR_Knob_Green_png", 112, 371, 116, 0.5f},
        {"QUOR_Knob_Yellow_png", 272, 371, 116, 0.75f}, {"QUOR_Knob_Blue_png", 432, 371, 116, 0.4f},
        {"QUOR_Knob_Black_png", 80, 514, 58, 0.5f},     {"QUOR_Knob_White_png", 176, 514, 58, 0.0f},
        {"QUOR_Knob_Black_png", 272, 514, 58, 0.3f},    {"QUOR_Knob_Black_png", 368, 514, 58, 0.5f},
        {"QUOR_Knob_White_png", 464, 514, 58, 1.0f},    {"QUOR_Knob_Black_png", 584, 514, 58, 0.62f},
    };

    for (const auto& knob : knobs)
    {
        const auto picture = decodeEmbedded (knob.resource);

        if (!picture.isValid())
            continue;

        // A turn from 0 to 1 maps to an angle from 1.25π to 2.75π, a sweep of 1.5π; a turn of 0.5
        // gives 2π.
        const auto angle = juce::MathConstants<float>::pi * (1.25f + 1.5f * knob.turn);
        const auto scale = knob.size / (float) picture.getWidth();
        // The image is rotated about its own centre in its own pixels, then scaled to the knob's
        // size, then moved so that its centre lands on centreX, centreY. A 116 px knob centred at
        // 112, 180 has its top-left corner at 54, 122.
        g.drawImageTransformed (picture,
                                juce::AffineTransform::rotation (angle, (float) picture.getWidth() * 0.5f,
                                                                 (float) picture.getHeight() * 0.5f)
                                    .scaled (scale)
                                    .translated (knob.centreX - knob.size * 0.5f, knob.centreY - knob.size * 0.5f));
    }

    // Each button is sized, styled and snapshotted, and the snapshot is copied into the backdrop
    // at the button's bounds. hoverProgress is forced to fully on or fully off, so no animation
    // state matters.
    const auto paintButton = [&] (BarButton& button, juce::Rectangle<int> bounds)
    {
        button.setBounds (bounds);
        button.greyStyle = true;
        button.lightText = true;
        button.hoverProgress = presetButtonsHovered ? 1.0f : 0.0f;
        g.drawImageAt (snapshot (button), bounds.getX(), bounds.getY());
    };

    BarButton previous ("<", getMontserratBoldFont (16.0f)), next (">", getMontserratBoldFont (16.0f));
    BarButton display ("", getMontserratMediumFont (16.0f));
    display.getProperties().set ("isPresetDisplay", true);
    display.getProperties().set ("presetName", "Warm Bus");
    display.getProperties().set ("presetDirty", true);
    // The corners where the three buttons meet are made square, and the display has no rounding at
    // all.
    previous.roundTopRight = previous.roundBottomRight = false;
    next.roundTopLeft = next.roundBottomLeft = false;
    display.setCornerRadius (0.0f);

    // The bounds leave 2 px gaps: the previous button ends at 208, the display runs from 210 to
    // 468, and the next button starts at 470.
    paintButton (previous, {172, 15, 36, 34});
    paintButton (display, {210, 15, 258, 34});
    paintButton (next, {470, 15, 36, 34});
    return backdrop;
}

/** A window with the backdrop painted in it, where dialogs are shown as the editor shows them. */
class BackdropOwner : public HeadlessDesktop::OnHeadlessDesktop<FakeDialogOwner>
{
public:
    // The window keeps only the clipped region of the backdrop and takes its size, so a dialog is
    // laid out against that region's size rather than the full editor's.
    BackdropOwner (const juce::Image& image, juce::Rectangle<int> area) : backdrop (image.getClippedImage (area))
    {
        setSize (area.getWidth(), area.getHeight());
    }

    void paint (juce::Graphics& g) override { g.drawImageAt (backdrop, 0, 0); }

private:
    juce::Image backdrop;
};

// The snapshot has to be taken before the dialog is closed; the next dialog can then be shown in a
// fresh window.
void placeDialog (ContactSheet& sheet, BackdropOwner& owner, const juce::String& caption)
{
    sheet.place (owner, caption);
    owner.closeEmbeddedDialog (&owner.topHost());
}

void showConfirmIn (BackdropOwner& owner, const juce::String& title, const juce::String& message,
                    const juce::String& confirm, const juce::String& cancel)
{
    // The factory lambda captures the strings by reference, so it has to be called before the
    // caller's statement ends and its temporaries are gone.
    HalDialog::showDialog<ConfirmContent> (
        &owner, [&] { return std::make_unique<ConfirmContent> (title, message, confirm, cancel); },
        wireContent<ConfirmContent>, {});
}

void addDialogsOverTheEditor (ContactSheet& sheet, const juce::Image& backdrop)
{
    sheet.section ("Embedded dialogs over the editor");

    BackdropOwner deleting (backdrop, backdrop.getBounds());
    showConfirmIn (deleting, "Delete Preset", "Are you sure you want to permanently delete\n\"User/Warm Bus\"?",
                   "Delete", "Cancel");
    // hoverProgress is set directly after the dialog is shown, so the snapshot shows the hover
    // without any mouse.
    contentOf<ConfirmContent> (deleting).confirmButton.hoverProgress = 1.0f;
    placeDialog (sheet, deleting, "delete confirmation, DELETE hovered");

    BackdropOwner saving (backdrop, backdrop.getBounds());
    // Only this window is put on the desktop, because JUCE only gives keyboard focus to a
    // component that is showing; it is taken off again once the snapshot is made.
    saving.show();
    std::vector<SeenResult> seen;
    showPresetName (saving, seen, "Warm Bus");
    auto& field = contentOf<PresetNameContent> (saving).textEditor;
    field.grabKeyboardFocus();
    // The selection covers every character, from 0 to the total count.
    field.setHighlightedRegion ({0, field.getTotalNumChars()});
    placeDialog (sheet, saving, "Save Preset: field focused, proposed name selected");
    saving.removeFromDesktop();
}

void addDialogContents (ContactSheet& sheet, const juce::Image& backdrop)
{
    sheet.section ("Dialog contents");
    // The next three windows use this 500 × 240 cut of the backdrop, so the dialogs are drawn
    // within a smaller window than the editor.
    const juce::Rectangle<int> around (26, 140, 500, 240);

    BackdropOwner factory (backdrop, around);
    showConfirmIn (factory, "Delete Preset", "Factory presets cannot be deleted.", "OK", "");
    placeDialog (sheet, factory, "notice: one OK button, centred");

    BackdropOwner overwrite (backdrop, around);
    showConfirmIn (overwrite, "Overwrite Preset", "\"Warm Bus\" already exists. Overwrite it?", "Overwrite", "Cancel");
    contentOf<ConfirmContent> (overwrite).cancelButton.hoverProgress = 0.5f;
    placeDialog (sheet, overwrite, "overwrite question, CANCEL half hovered");

    BackdropOwner failure (backdrop, around);
    showConfirmIn (failure, "No Write Access", "This preset location is not writable. Check folder permissions.", "",
                   "");
    placeDialog (sheet, failure, "save failure, empty confirm text shows OK");

    // Ending the row here puts the two larger windows that follow onto a row of their own.
    sheet.endRow();

    BackdropOwner textInput (backdrop, {40, 90, 700, 440});
    HalDialog::showDialog<TextInputContent> (
        &textInput, [] { return std::make_unique<TextInputContent> ("Rename", "Type a new name", "Bass Bus"); },
        wireContent<TextInputContent>, {});
    placeDialog (sheet, textInput, "TextInputContent at its own size, field unfocused");

    BackdropOwner invalid (backdrop, {60, 190, 660, 260});
    // The vector is a temporary owned by a unique_ptr that is destroyed at the end of this
    // statement, so showPresetName must not keep the reference beyond the call.
    showPresetName (invalid, *std::make_unique<std::vector<SeenResult>>(), "CON");
    placeDialog (sheet, invalid, "PresetNameContent, a reserved name typed");
}

std::vector<PresetMenuRow> makeMenuRows (const juce::StringArray& factory, const juce::StringArray& user,
                                         const juce::String& current)
{
    std::vector<PresetMenuRow> rows;
    const auto add = [&] (const juce::String& key)
    {
        // Fields in the order PresetMenuRow declares them: the row kind, the full key, the name
        // after the last '/', whether the key is the current one (ignoring case), and whether it
        // is a factory key. "User/Warm Bus" with "Factory/Warm Bus" current gives the name "Warm
        // Bus", not current, not factory.
        rows.push_back ({PresetMenuRow::preset, key, key.fromLastOccurrenceOf ("/", false, false),
                         key.equalsIgnoreCase (current), key.startsWithIgnoreCase ("Factory/")});
    };

    // A header row carries the folder key and an upper-case label; the remaining fields are
    // value-initialised.
    rows.push_back ({PresetMenuRow::folderHeader, "Factory", "FACTORY"});

    for (const auto& name : factory)
        add ("Factory/" + name);

    rows.push_back ({PresetMenuRow::folderHeader, "User Presets", "USER PRESETS"});

    for (const auto& name : user)
        add ("User/" + name);

    // The menu ends with a separator and the save and delete actions, which need only their kind.
    rows.push_back ({PresetMenuRow::separator});
    rows.push_back ({PresetMenuRow::saveAction});
    rows.push_back ({PresetMenuRow::deleteAction});
    return rows;
}

void placeCallout (ContactSheet& sheet, const juce::Image& backdrop, std::vector<PresetMenuRow> rows,
                   const juce::String& current, PresetCalloutContent::FolderStateMap folders, int hoveredRow,
                   const juce::String& caption)
{
    HalGlobalLNF calloutLookAndFeel;
    // The flag is true only when the current key does not start with "Factory/". The folder map is
    // passed by pointer to this function's own copy, which outlives the content because the
    // content is a local destroyed first.
    PresetCalloutContent content (std::move (rows), {}, {}, {}, !current.startsWithIgnoreCase ("Factory/"), &folders);
    content.setLookAndFeel (&calloutLookAndFeel);
    // Only the width is fixed; the content keeps the height it gave itself.
    content.setSize (334, content.getHeight());
    content.listBox.hoveredRow = hoveredRow;

    const auto picture = snapshot (content);
    // A strip 366 px wide from x 156, as tall as the callout plus 55 px above it and 24 px below,
    // capped at the editor's height: a 400 px callout gives a 479 px strip.
    const juce::Rectangle<int> area (156, 0, 366, juce::jmin (editorHeight, 55 + picture.getHeight() + 24));
    const auto below = backdrop.getClippedImage (area);

    sheet.place (area.getWidth(), area.getHeight(), caption,
                 [&] (juce::Graphics& g)
                 {
                     g.drawImageAt (below, 0, 0);
                     // 172 − 156 puts the callout's left edge 16 px into the strip, at the
                     // previous button's x of 172; its top at 55 is below the bar, which ends at
                     // 15 + 34 = 49.
                     g.drawImageAt (picture, 172 - area.getX(), 55);
                 });

    // The look-and-feel is detached before the end of scope, so no component is still using it
    // when it is destroyed.
    content.setLookAndFeel (nullptr);
}

void addPresetCallouts (ContactSheet& sheet)
{
    sheet.section ("Preset callout");
    const auto backdrop = makeEditorBackdrop (true);

    const juce::StringArray factory ({"Default", "Bass Bus", "Crushed Drums", "Gentle Glue", "Lo-Fi Keys",
                                      "Mix Bus Magic", "Parallel Punch", "Snare Crack", "Tape Warmth", "Warm Bus",
                                      "Vocal Presence"});
    const juce::StringArray user ({"Kick Weight", "Late Night Vox", "Warm Bus"});

    placeCallout (sheet, backdrop, makeMenuRows (factory, user, "Factory/Warm Bus"), "Factory/Warm Bus", {}, 5,
                  "factory preset current (delete disabled), row hovered");

    placeCallout (sheet, backdrop, makeMenuRows (factory, user, "User/Late Night Vox"), "User/Late Night Vox",
                  {{"Factory", false}}, 6, "FACTORY folded, user preset current, Save hovered");

    juce::StringArray many (factory);

    for (const auto& name : {"Air Lift", "Bright Bus", "Cassette", "Dirty Bass", "Edge", "Fuzz Lead", "Glue 2"})
        many.add (name);

    // 11 factory names plus 7 more make 18, and with 3 user presets, 2 headers, the separator and
    // the two actions the menu has 24 rows, as the caption says.
    placeCallout (sheet, backdrop, makeMenuRows (many, user, "Factory/Edge"), "Factory/Edge", {}, -1,
                  "24 rows: 18 shown, scrolled to the current preset");
}
} // namespace

juce::Image drawDialogsContactSheet()
{
    // The page is cut down to the height actually used by finish.
    ContactSheet sheet (1640, 2600, "Quorvel dialogs and preset menu",
                        "Embedded dialogs and the preset callout, rendered in-process over the editor's background");
    // The dialogs sit over a backdrop with the preset buttons not hovered; addPresetCallouts
    // builds its own with them hovered.
    const auto backdrop = makeEditorBackdrop (false);

    addDialogsOverTheEditor (sheet, backdrop);
    addDialogContents (sheet, backdrop);
    addPresetCallouts (sheet);

    auto picture = sheet.finish();
    // The picture is taken before the message loop runs, so nothing done by the loop changes it.
    runMessageLoop();
    return picture;
}
