#include "PresetEditorTestSupport.h"

#include "engine/ParameterIds.h"

using namespace UiTestSupport;

namespace
{
/** Writes a picture into the build folder, where people look for it after a test run. */
bool writePng (const juce::Image& image, const juce::String& fileName)
{
    const auto file = juce::File (QUORVEL_BUILD_DIR).getChildFile (fileName);
    file.deleteFile();
    juce::FileOutputStream stream (file);

    if (!stream.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, stream);
}
} // namespace

TEST_F (PresetEditorTest, SnapshotsOfThePresetMenuAndTheSaveDialogAreWrittenToTheBuildFolder)
{
    for (const auto* name : {"User/Glue Bus.hal", "User/Lead Vox Air.hal", "User/Drums/Room Smash.hal"})
        writePreset (name);

    editor->scanPresetList();
    editor->loadPresetByKey ("Factory/Mix Bus Magic");

    editor->togglePresetMenu();
    ASSERT_NE (menu(), nullptr);

    // On screen the open menu is faded in and stacked above everything; here it is put there at once.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (menu(), true);
    runMessageLoop (40);
    ASSERT_NE (menu(), nullptr);
    menu()->toFront (false);

    const auto withMenu = snapshot (*editor);
    EXPECT_EQ (withMenu.getWidth(), 752);
    EXPECT_TRUE (writePng (withMenu, "editor-preset-menu.png"));

    editor->togglePresetMenu();
    runMessageLoop (40);
    ASSERT_EQ (menu(), nullptr);

    editor->loadPresetByKey ("User/Lead Vox Air");
    setReal (ParameterIds::tubeMix, 55.0f);

    // The display's flash after the load is over, and the change message has marked it modified.
    runMessageLoop (400);
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Lead Vox Air  *");

    editor->showSavePresetDialog();
    EXPECT_TRUE (writePng (snapshot (*editor), "editor-save-dialog.png"));
}
