/*
 * Talks to the X server directly for the window tests: it checks whether a display opens, swaps
 * Xlib's error handler for one that ignores errors, and reads back a window's on-screen pixels.
 * Each function that connects opens its own connection and closes it before returning.
 */
#include "XDisplaySupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace
{
// Returning 0 lets Xlib carry on after the error instead of ending the process.
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

namespace XDisplaySupport
{
bool hasDisplay()
{
    const auto* name = std::getenv ("DISPLAY");

    // An unset or empty DISPLAY is rejected before any connection is tried.
    if (name == nullptr || *name == 0)
        return false;

    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    XCloseDisplay (display);
    return true;
}

void tolerateXErrors() { XSetErrorHandler (ignoreXError); }

std::vector<std::uint32_t> readWindowPixels (void* nativeWindowHandle, int& width, int& height)
{
    // Width and height stay 0 whenever the returned vector is empty.
    width = height = 0;
    std::vector<std::uint32_t> pixels;
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return pixels;

    const auto window = (Window) reinterpret_cast<std::uintptr_t> (nativeWindowHandle);
    XWindowAttributes attributes{};

    if (XGetWindowAttributes (display, window, &attributes) != 0 && attributes.width > 0 && attributes.height > 0)
    {
        // The root window's contents over the window's area: what is on screen, children included.
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates (display, window, attributes.root, 0, 0, &rootX, &rootY, &child);

        if (auto* image = XGetImage (display, attributes.root, rootX, rootY, (unsigned int) attributes.width,
                                     (unsigned int) attributes.height, AllPlanes, ZPixmap))
        {
            width = attributes.width;
            height = attributes.height;
            pixels.reserve ((size_t) (width * height));

            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels.push_back (0xFF000000u | ((std::uint32_t) XGetPixel (image, x, y) & 0x00FFFFFFu));

            XDestroyImage (image);
        }
    }

    XCloseDisplay (display);
    return pixels;
}
} // namespace XDisplaySupport
