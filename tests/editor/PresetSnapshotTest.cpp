#include "PresetEditorTestSupport.h"

#include "engine/ParameterIds.h"

using namespace UiTestSupport;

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
    EXPECT_TRUE (writePngToBuildFolder (withMenu, "editor-preset-menu.png"));

    editor->togglePresetMenu();
    runMessageLoop (40);
    ASSERT_EQ (menu(), nullptr);

    editor->loadPresetByKey ("User/Lead Vox Air");
    setReal (ParameterIds::tubeMix, 55.0f);

    // The display's flash after the load is over, and the change message has marked it modified.
    runMessageLoop (400);
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Lead Vox Air  *");

    editor->showSavePresetDialog();
    EXPECT_TRUE (writePngToBuildFolder (snapshot (*editor), "editor-save-dialog.png"));
}
