#pragma once

#include "ui/dialogs/DialogResultHandler.h"
#include "ui/dialogs/EmbeddedDialogHost.h"

#include <functional>
#include <memory>

namespace HalDialog
{
/** Shows a dialog inside owner: makes the content with create, wraps it in a new
    EmbeddedDialogHost, hands the host to owner->showEmbeddedDialog, then lets setup connect the
    content (its look-and-feel on the host, its buttons and Return to finish). When the dialog ends
    (a button through finish, Escape or Return through the host), onResult gets the content and
    the result, and the owner closes the host; the host then lets go of the content.

    Nothing happens without an owner or when create makes no content. setup and onResult may be
    empty.
*/
template <typename ContentType>
void showDialog (DialogOwner* owner, const std::function<std::unique_ptr<ContentType>()>& create,
                 const std::function<void (ContentType*, juce::Component*, std::function<void (DialogResult)>)>& setup,
                 const std::function<void (ContentType*, DialogResult)>& onResult)
{
    static_assert (std::is_base_of_v<juce::Component, ContentType>, "a dialog content is a component");

    if (owner == nullptr || create == nullptr)
        return;

    auto content = create();

    if (content == nullptr)
        return;

    juce::Component::SafePointer<ContentType> safeContent (content.get());
    auto host = createDialogHost (content.get());
    juce::Component::SafePointer<juce::Component> safeHost (host.get());
    host->keepContent (std::move (content));

    DialogResultHandler<ContentType> handler;
    handler.owner = owner;
    handler.content = safeContent.getComponent();
    handler.host = safeHost;
    handler.onResult = onResult;
    host->setResultCallback (handler);

    owner->showEmbeddedDialog (std::move (host));

    // An owner that did not take the host has destroyed it; the content is on its way out too.
    if (setup != nullptr && safeContent != nullptr && safeHost != nullptr)
        setup (safeContent.getComponent(), safeHost.getComponent(), std::function<void (DialogResult)> (handler));
}
} // namespace HalDialog
