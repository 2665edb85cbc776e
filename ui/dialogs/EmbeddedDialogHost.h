#pragma once

#include "ui/dialogs/DialogOwner.h"

#include <functional>
#include <memory>

namespace HalDialog
{
/** The component that shows one dialog inside the editor: it covers the whole editor, dims it,
    centres the dialog's content on it and takes every click outside the content. Escape ends the
    dialog with 0 and Return with 1, through the result callback, when nothing inside the content
    took the key first.

    The host shows its content but does not own it. showDialog hands it the content to keep; a kept
    content is deleted after the host is gone, on a later turn of the message loop, because the host
    is usually closed from inside one of the content's own handlers (a button's click, the text
    field's Return), which must be allowed to finish.
*/
class EmbeddedDialogHost : public juce::Component
{
public:
    explicit EmbeddedDialogHost (juce::Component* contentToShow);
    ~EmbeddedDialogHost() override;

    /** An empty callback clears it. */
    void setResultCallback (std::function<void (DialogResult)> callback);

    /** Makes the host responsible for deleting its content once the host itself has gone. */
    void keepContent (std::unique_ptr<juce::Component> contentToKeep);

    void paint (juce::Graphics& g) override;
    /** Escape: result 0, always consumed. Return: result 1, consumed when there is a content.
        Modifier keys make no difference. Tab and Shift+Tab move the focus round the dialog's own
        focusable components and never out of the dialog; always consumed. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** Centres the content; a content without a size is shown at 640 x 384. */
    void resized() override;

    static constexpr int fallbackContentWidth = 640;
    static constexpr int fallbackContentHeight = 384;

    juce::Component::SafePointer<juce::Component> content;
    std::function<void (DialogResult)> resultCallback;

private:
    /** Focuses the next (or previous) component inside the host that takes the keyboard, wrapping
        round; with none, the host keeps the focus itself. */
    void moveFocusInside (bool forwards);

    std::unique_ptr<juce::Component> keptContent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogHost)
};

/** A new host showing content (which may be null): not opaque, taking clicks on the dimmed area
    but leaving its children theirs, wanting the keyboard focus without taking it on clicks. It has
    no size of its own; the owner sizes it. */
std::unique_ptr<EmbeddedDialogHost> createDialogHost (juce::Component* content);
} // namespace HalDialog
