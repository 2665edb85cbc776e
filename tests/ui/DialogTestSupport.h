#pragma once

#include "UiTestSupport.h"

#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/PresetNameContent.h"
#include "ui/dialogs/ShowDialog.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

/** Stand-ins for the editor's side of the dialogs: a window that keeps a stack of dialog hosts and
    closes them the way the editor does, and setup callbacks that connect a content as the editor's
    launchers do. */
namespace DialogTestSupport
{
/** A 752 x 608 window that owns the hosts it is given, newest on top, and records every request
    to close one. */
class FakeDialogOwner : public juce::Component, public HalDialog::DialogOwner
{
public:
    FakeDialogOwner() { setSize (752, 608); }

    juce::Component* showEmbeddedDialog (std::unique_ptr<juce::Component> host) override
    {
        if (host == nullptr || refuseHosts)
            return nullptr;

        auto* shown = host.get();
        stack.push_back (std::move (host));
        addAndMakeVisible (shown);
        shown->setBounds (getLocalBounds());
        return shown;
    }

    void closeEmbeddedDialog (juce::Component* host) override
    {
        closeRequests.push_back (host);

        const auto found =
            std::find_if (stack.begin(), stack.end(), [host] (auto& held) { return held.get() == host; });

        if (host == nullptr || found == stack.end())
            return;

        host->setLookAndFeel (nullptr);

        if (auto* dialogHost = dynamic_cast<HalDialog::EmbeddedDialogHost*> (host))
            dialogHost->setResultCallback ({});

        removeChildComponent (host);
        stack.erase (found);
    }

    /** The newest host; a test that expects one fails when there is none. */
    HalDialog::EmbeddedDialogHost& topHost() const
    {
        auto* host = stack.empty() ? nullptr : dynamic_cast<HalDialog::EmbeddedDialogHost*> (stack.back().get());

        if (host == nullptr)
            throw std::logic_error ("no dialog host is open");

        return *host;
    }

    std::vector<std::unique_ptr<juce::Component>> stack;
    std::vector<juce::Component*> closeRequests;
    /** Drop every host instead of showing it. */
    bool refuseHosts = false;
};

/** Connects a content as the editor's setup callbacks do: its look-and-feel on the host, its buttons
    (and Return in a text field) to finish. */
template <typename ContentType>
void wireContent (ContentType* content, juce::Component* host, std::function<void (int)> finish)
{
    if (content == nullptr || host == nullptr)
        return;

    content->confirmButton.onClick = [finish] { finish (1); };
    content->cancelButton.onClick = [finish] { finish (0); };
    host->setLookAndFeel (&content->dialogLookAndFeel);

    if constexpr (std::is_base_of_v<HalDialog::TextInputContent, ContentType>)
    {
        content->textEditor.setHighlightedRegion ({0, content->textEditor.getTotalNumChars()});
        content->onSubmit = [finish] { finish (1); };
    }
}

/** One ended dialog as its result callback saw it. */
struct SeenResult
{
    int result = -1;
    /** The content was still there when the result arrived. */
    bool contentAlive = false;
    /** The host was still on the owner's stack when the result arrived. */
    bool hostStillOpen = false;
    juce::String text;
};

inline void showConfirm (FakeDialogOwner& owner, std::vector<SeenResult>& seen,
                         const juce::String& confirmText = "Delete", const juce::String& cancelText = "Cancel")
{
    HalDialog::showDialog<HalDialog::ConfirmContent> (
        &owner,
        [confirmText, cancelText] {
            return std::make_unique<HalDialog::ConfirmContent> ("Delete Preset", "Are you sure?", confirmText,
                                                                cancelText);
        },
        wireContent<HalDialog::ConfirmContent>,
        [&owner, &seen] (HalDialog::ConfirmContent* content, int result) {
            seen.push_back ({result, content != nullptr, !owner.stack.empty(), {}});
        });
}

inline void showPresetName (FakeDialogOwner& owner, std::vector<SeenResult>& seen,
                            const juce::String& initialText = "My Preset")
{
    HalDialog::showDialog<HalDialog::PresetNameContent> (
        &owner,
        [initialText]
        {
            return std::make_unique<HalDialog::PresetNameContent> ("Save Preset", "Enter a name for the new preset",
                                                                   initialText);
        },
        wireContent<HalDialog::PresetNameContent>,
        [&owner, &seen] (HalDialog::PresetNameContent* content, int result)
        {
            seen.push_back ({result, content != nullptr, !owner.stack.empty(),
                             content != nullptr ? content->textEditor.getText() : juce::String()});
        });
}

/** The content of the newest dialog; a test that expects one fails when there is none. */
template <typename ContentType>
ContentType& contentOf (const FakeDialogOwner& owner)
{
    auto* content = dynamic_cast<ContentType*> (owner.topHost().content.getComponent());

    if (content == nullptr)
        throw std::logic_error ("the newest dialog has no content of that type");

    return *content;
}
} // namespace DialogTestSupport
