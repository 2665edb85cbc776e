#pragma once

#include <cstdint>
#include <vector>

/** What the window tests need from the X server directly. Kept apart from JUCE's headers, whose
    names clash with Xlib's macros.

    Under a bare X server (Xvfb, no window manager) JUCE asks for window-manager atoms that do not
    exist; without a tolerant error handler Xlib's default one ends the process on the first such
    error. JUCE only installs its own for full applications.
*/
namespace XDisplaySupport
{
/** True when an X display can be opened (DISPLAY names a running server). */
bool hasDisplay();

/** Replaces Xlib's process-ending error handler by one that ignores the error. */
void tolerateXErrors();

/** The pixels (0xAARRGGBB) of the window with the given native handle, read back from the X
    server, children included; empty when they cannot be read. */
std::vector<std::uint32_t> readWindowPixels (void* nativeWindowHandle, int& width, int& height);
} // namespace XDisplaySupport
