/*
 * Hosts one dialog: it dims what lies behind, centres its content, turns Escape and Return into
 * results through resultCallback and keeps Tab cycling among the dialog's own components. A
 * content handed over with keepContent is deleted by a posted message after the host is gone.
 * createDialogHost sets the host's click and focus flags.
 */
#include "ui/dialogs/EmbeddedDialogHost.h"

#include <algorithm>
#include <iterator>

namespace HalDialog
{
EmbeddedDialogHost::EmbeddedDialogHost (juce::Component* contentToShow) : content (contentToShow) {}

EmbeddedDialogHost::~EmbeddedDialogHost()
{
    // A content that was never handed over belongs to someone else and is left alone.
    if (keptContent == nullptr)
        return;

    // The content is detached first, so it waits for deletion without this host as its parent.
    removeChildComponent (keptContent.get());

    // std::function needs a copyable callable; the shared pointer deletes the content when the
    // message has run, or at once when it cannot be posted (the message loop is shutting down).
    std::shared_ptr<juce::Component> toDelete (keptContent.release());
    juce::MessageManager::callAsync ([toDelete] {});
}

void EmbeddedDialogHost::setResultCallback (std::function<void (DialogResult)> callback)
{
    resultCallback = std::move (callback);
}

void EmbeddedDialogHost::keepContent (std::unique_ptr<juce::Component> contentToKeep)
{
    keptContent = std::move (contentToKeep);
}

void EmbeddedDialogHost::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0x80000000)); }

bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
{
    const auto keyCode = key.getKeyCode();
    DialogResult result;

    // Tab is checked first, so neither Tab nor Shift+Tab can ever end the dialog.
    if (keyCode == juce::KeyPress::tabKey)
    {
        moveFocusInside (!key.getModifiers().isShiftDown());
        return true;
    }

    // Escape ends even a host with no content, while Return with no content falls through as
    // unhandled.
    if (keyCode == juce::KeyPress::escapeKey)
        result = cancelResult;
    else if (keyCode == juce::KeyPress::returnKey && content != nullptr)
        result = confirmResult;
    else
        return false;

    // The callback usually closes and destroys this host: run a copy of it, and touch nothing
    // of this object afterwards.
    if (auto callback = resultCallback)
        callback (result);

    return true;
}

void EmbeddedDialogHost::moveFocusInside (bool forwards)
{
    juce::KeyboardFocusTraverser traverser;
    const auto candidates = traverser.getAllComponents (this);

    if (candidates.empty())
    {
        if (!hasKeyboardFocus (false))
            grabKeyboardFocus();

        return;
    }

    const auto count = candidates.size();
    const auto found = std::find (candidates.begin(), candidates.end(), getCurrentlyFocusedComponent());
    // When the focus is not in the list (on the host itself, say), forwards starts at the first
    // candidate and backwards at the last.
    auto next = forwards ? size_t{0} : count - 1;

    if (found != candidates.end())
    {
        const auto index = (size_t) std::distance (candidates.begin(), found);
        // Adding count keeps the unsigned index from wrapping below zero. With 3 candidates, going
        // backwards from 0 gives (0 + 2) % 3 = 2, and going forwards from 2 gives 0.
        next = forwards ? (index + 1) % count : (index + count - 1) % count;
    }

    candidates[next]->grabKeyboardFocus();
}

void EmbeddedDialogHost::resized()
{
    if (content == nullptr)
        return;

    // The content keeps its own size, so each call only moves it: a 480 x 180 content in a 1000 x
    // 600 host lands at 260, 210.
    const auto w = content->getWidth() > 0 ? content->getWidth() : fallbackContentWidth;
    const auto h = content->getHeight() > 0 ? content->getHeight() : fallbackContentHeight;
    content->setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}

std::unique_ptr<EmbeddedDialogHost> createDialogHost (juce::Component* content)
{
    auto host = std::make_unique<EmbeddedDialogHost> (content);
    host->setOpaque (false);
    host->setInterceptsMouseClicks (true, false);
    // A click on the dimmed area does not move the keyboard focus onto the host.
    host->setMouseClickGrabsKeyboardFocus (false);

    if (content != nullptr)
        host->addAndMakeVisible (content);

    host->setWantsKeyboardFocus (true);
    return host;
}
} // namespace HalDialog
