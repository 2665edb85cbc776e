#pragma once

#include "ui/dialogs/DialogOwner.h"

#include <functional>
#include <memory>

namespace HalDialog
{
/** What runs when one dialog ends: showDialog installs a copy as the host's result callback and
    hands another to the setup callback as finish.

    It first gives the result to onResult, with the content still alive so that it can be read
    (the typed name, say), then asks the owner to close the host. A dialog ends once: copies share
    one flag, so a second result (a click that arrives after Return) does nothing. A result is
    dropped when the owner is gone; onResult is skipped when the content is gone.

    Closing the host clears its result callback, which may destroy the very handler that is
    running, so every call works on local copies and touches no member after closing.
*/
template <typename ContentType>
struct DialogResultHandler
{
    juce::WeakReference<DialogOwner> owner;
    juce::Component::SafePointer<juce::Component> content;
    juce::Component::SafePointer<juce::Component> host;
    std::function<void (ContentType*, DialogResult)> onResult;
    std::shared_ptr<bool> ended = std::make_shared<bool> (false);

    void operator() (DialogResult result) const
    {
        const auto ownerRef = owner;
        const auto contentRef = content;
        const auto hostRef = host;
        const auto resultCallback = onResult;
        const auto endedFlag = ended;

        if (ownerRef == nullptr || *endedFlag)
            return;

        *endedFlag = true;

        if (resultCallback != nullptr && contentRef != nullptr)
            resultCallback (dynamic_cast<ContentType*> (contentRef.getComponent()), result);

        if (auto* dialogOwner = ownerRef.get())
            dialogOwner->closeEmbeddedDialog (hostRef.getComponent());
    }
};
} // namespace HalDialog
