#include "ContactSheets.h"
#include "TestEnvironment.h"

#include <juce_events/juce_events.h>

#include <cstdio>

namespace
{
bool writePng (const juce::Image& picture, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);

    if (!picture.isValid() || !stream.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (picture, stream);
}
} // namespace

/** Draws the contact sheets into the folder given as the only argument (the build folder when there
    is none): ui-contact-sheet.png and dialogs-contact-sheet.png. Needs no display. */
int main (int argc, char** argv)
{
    if (argc > 2)
    {
        std::fprintf (stderr, "usage: %s [output folder]\n", argv[0]);
        return 2;
    }

    // The widgets create a processor, which makes its preset folders: keep them out of the real
    // application-data folder.
    TemporaryApplicationDataFolder applicationData;
    juce::ScopedJuceInitialiser_GUI juce;

    const auto folder =
        argc == 2 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]) : juce::File (QUORVEL_BUILD_DIR);

    if (!folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    const std::pair<const char*, juce::Image (*)()> sheets[] = {
        {"ui-contact-sheet.png", drawUiContactSheet},
        {"dialogs-contact-sheet.png", drawDialogsContactSheet},
    };

    for (const auto& [name, draw] : sheets)
    {
        const auto file = folder.getChildFile (name);

        if (!writePng (draw(), file))
        {
            std::fprintf (stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }

        std::printf ("contact sheet: %s\n", file.getFullPathName().toRawUTF8());
    }

    return 0;
}
