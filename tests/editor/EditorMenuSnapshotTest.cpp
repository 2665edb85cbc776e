#include "EditorTestSupport.h"

#include "editor/HalStateMenu.h"

using namespace UiTestSupport;

TEST_F (EditorTest, SnapshotsWithTheLogoPanelAndTheSlotMenuOpenAreWrittenToTheBuildFolder)
{
    // The logo panel, with the veil over the logo that the mouse on it shows.
    editor->logoPanelHitbox.hoverAlpha = 1.0f;
    editor->toggleLogoPanel();
    ASSERT_TRUE (editor->logoPanel.isVisible());
    EXPECT_TRUE (writePngToBuildFolder (snapshot (*editor), "editor-logo-panel.png"));

    editor->toggleLogoPanel();
    editor->logoPanelHitbox.hoverAlpha = 0.0f;

    // The slot menu of "B", faded in, with the mouse resting on "Copy state".
    editor->showStateMenu (1, &editor->slotBButton);
    auto* callout = editor->stateMenuCallout.getComponent();
    ASSERT_NE (callout, nullptr);
    juce::Desktop::getInstance().getAnimator().cancelAnimation (callout, true);
    editor->slotBButton.hoverProgress = 1.0f;

    auto* menu = dynamic_cast<HalStateMenu*> (callout->getChildComponent (0));
    ASSERT_NE (menu, nullptr);
    menu->copyStateRow.hoverProgress = 1.0f;

    EXPECT_TRUE (writePngToBuildFolder (snapshot (*editor), "editor-slot-menu.png"));

    editor->closeStateMenu();
    runMessageLoop (30);
}
