#include "editor/HalQuorvelAudioProcessorEditor.h"

// The drop-down panel under the logo: the hit area over the logo opens and closes it, and a press
// anywhere else in the window closes it again. The panel's buttons (MANUAL, WEBSITE, SHORTCUTS)
// are handled with the editor's other buttons; none of them closes the panel.

HalQuorvelAudioProcessorEditor::LogoPanelAutoCloseMouseListener::LogoPanelAutoCloseMouseListener (
    HalQuorvelAudioProcessorEditor& editorToWatch) :
    editor (&editorToWatch)
{
}

void HalQuorvelAudioProcessorEditor::LogoPanelAutoCloseMouseListener::mouseDown (const juce::MouseEvent& e)
{
    // Registered on the editor for all nested children, so this runs after the pressed component
    // has handled the press itself: the press still acts on whatever it landed on.
    if (editor == nullptr || editor->isShuttingDown || editor->openDialogCount.load() > 0 ||
        !editor->logoPanel.isVisible())
        return;

    const auto pressed = e.getScreenPosition();

    if (editor->logoPanel.getScreenBounds().contains (pressed))
        return;

    // A press on the logo is the hit area's own click, which toggles the panel on release; closing
    // here as well would reopen it at once.
    if (editor->logoPanelHitbox.getScreenBounds().contains (pressed))
        return;

    editor->toggleLogoPanel();
}

void HalQuorvelAudioProcessorEditor::toggleLogoPanel()
{
    if (!logoPanel.isVisible())
    {
        // fadeIn does nothing to a panel that is visible at full opacity, which a panel is until
        // its first fade-out: the first opening of a window is immediate.
        logoPanel.toFront (false);
        logoPanel.setVisible (true);
        panelAnimator.fadeIn (&logoPanel, panelFadeMs);
    }
    else
    {
        // Hides the panel at once and fades a picture of it out, leaving the panel transparent so
        // that the next opening fades in.
        panelAnimator.fadeOut (&logoPanel, panelFadeMs);
    }

    updateZOrder();
}
