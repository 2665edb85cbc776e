#include "editor/HalQuorvelAudioProcessorEditor.h"

#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/PresetNameContent.h"
#include "ui/dialogs/ShowDialog.h"

#include <algorithm>

// The editor keeps its open dialogs in a stack above everything else. A dialog can open another
// from its result (the save flow asks about an existing name before its own host is closed), so
// closing takes any host off the stack, not only the newest one.

juce::Component* HalQuorvelAudioProcessorEditor::showEmbeddedDialog (std::unique_ptr<juce::Component> host)
{
    if (host == nullptr)
        return nullptr;

    if (auto* callout = presetMenuCallout.getComponent())
        callout->dismiss();

    closeStateMenu();

    auto* shown = host.get();
    dialogStack.push_back (std::move (host));
    addAndMakeVisible (shown);
    shown->setBounds (0, 0, getWidth(), getHeight());

    currentDialogHost = shown;
    ++openDialogCount;

    updateZOrder();
    shown->grabKeyboardFocus();
    return shown;
}

void HalQuorvelAudioProcessorEditor::closeEmbeddedDialog (juce::Component* host)
{
    const auto found = std::find_if (dialogStack.begin(), dialogStack.end(),
                                     [host] (const auto& entry) { return host != nullptr && entry.get() == host; });

    if (found == dialogStack.end())
        return;

    // The content's look-and-feel outlives the host only until the content is freed.
    host->setLookAndFeel (nullptr);

    // The callback may be the very one that is closing this host; it holds nothing that must
    // outlive the host, and a result arriving later must find no callback.
    if (auto* dialogHost = dynamic_cast<HalDialog::EmbeddedDialogHost*> (host))
        dialogHost->setResultCallback ({});

    removeChildComponent (host);
    dialogStack.erase (found);

    if (openDialogCount.fetch_sub (1) <= 1)
        openDialogCount = 0;

    currentDialogHost = dialogStack.empty() ? nullptr : dialogStack.back().get();
    updateZOrder();
}

//==============================================================================
void HalQuorvelAudioProcessorEditor::showConfirmDialog (const juce::String& title, const juce::String& message,
                                                        const juce::String& confirmText, const juce::String& cancelText,
                                                        std::function<void (int)> onResult)
{
    HalDialog::showDialog<HalDialog::ConfirmContent> (
        this,
        [title, message, confirmText, cancelText]
        { return std::make_unique<HalDialog::ConfirmContent> (title, message, confirmText, cancelText); },
        wireConfirmDialog,
        [onResult] (HalDialog::ConfirmContent*, int result)
        {
            if (onResult != nullptr)
                onResult (result);
        });
}

void HalQuorvelAudioProcessorEditor::showPresetNameDialog (const juce::String& title, const juce::String& message,
                                                           const juce::String& defaultText,
                                                           std::function<void (int, const juce::String&)> onResult)
{
    HalDialog::showDialog<HalDialog::PresetNameContent> (
        this,
        [title, message, defaultText]
        { return std::make_unique<HalDialog::PresetNameContent> (title, message, defaultText); },
        wirePresetNameDialog,
        [onResult] (HalDialog::PresetNameContent* content, int result)
        {
            if (onResult != nullptr)
                onResult (result, content != nullptr ? content->textEditor.getText() : juce::String());
        });
}

namespace
{
/** Both dialog kinds end through their two buttons and dress their host in their own look. */
template <typename Content>
void wireButtonsAndLook (Content& content, juce::Component& host, const std::function<void (int)>& finish)
{
    content.confirmButton.onClick = [finish] { finish (HalDialog::confirmResult); };
    content.cancelButton.onClick = [finish] { finish (HalDialog::cancelResult); };

    if (&host.getLookAndFeel() != &content.dialogLookAndFeel)
        host.setLookAndFeel (&content.dialogLookAndFeel);
}
} // namespace

void HalQuorvelAudioProcessorEditor::wireConfirmDialog (HalDialog::ConfirmContent* content, juce::Component* host,
                                                        std::function<void (int)> finish)
{
    if (content == nullptr || host == nullptr)
        return;

    wireButtonsAndLook (*content, *host, finish);
}

void HalQuorvelAudioProcessorEditor::wirePresetNameDialog (HalDialog::PresetNameContent* content, juce::Component* host,
                                                           std::function<void (int)> finish)
{
    if (content == nullptr || host == nullptr)
        return;

    wireButtonsAndLook (*content, *host, finish);

    // The proposed name is selected, so typing replaces it.
    auto& field = content->textEditor;
    field.grabKeyboardFocus();
    field.setCaretPosition (0);
    field.setHighlightedRegion ({0, field.getTotalNumChars()});

    content->onSubmit = [finish] { finish (HalDialog::confirmResult); };
}
