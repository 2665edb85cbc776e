#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace HalDialog
{
/** The int that ends an embedded dialog. */
using DialogResult = int;

/** Escape, or the cancel button. */
constexpr DialogResult cancelResult = 0;
/** Return, or the confirm button. */
constexpr DialogResult confirmResult = 1;

/** The window that embedded dialogs are shown in: it keeps the dialog hosts that showDialog hands
    to it and closes them again when a dialog ends. The plug-in's editor plays this role; tests play
    it with a plain component.

    A dialog's result handler holds a weak reference to its owner, so a result that arrives after
    the owner is gone is dropped.
*/
class DialogOwner
{
public:
    virtual ~DialogOwner() = default;

    /** Takes ownership of a dialog host, shows it above everything else, sized to the owner, with
        the keyboard focus. Returns the host, or null when it was not taken (it is then destroyed). */
    virtual juce::Component* showEmbeddedDialog (std::unique_ptr<juce::Component> host) = 0;

    /** Closes a host given earlier: clears its look-and-feel and, for an EmbeddedDialogHost, its
        result callback, then removes and destroys it. Ignores null and hosts it does not hold. */
    virtual void closeEmbeddedDialog (juce::Component* host) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (DialogOwner)
};
} // namespace HalDialog
