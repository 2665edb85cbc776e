// quorvel_artwork: draws the plug-in's background pictures and knob faces and writes them as PNG.
//
//     quorvel_artwork [output folder] [--fonts <folder>]
//
// The output folder defaults to resources/images and the font folder to resources/fonts of the
// source tree this program was built from. The pictures come out identical on every run.

#include "ArtworkFonts.h"
#include "BackgroundPainter.h"
#include "KnobPainter.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& target)
{
    // Written beside the target and moved into place, so an interrupted run never leaves half a file.
    juce::TemporaryFile temporary (target);

    {
        juce::FileOutputStream stream (temporary.getFile());

        if (!stream.openedOk())
            return false;

        juce::PNGImageFormat png;

        if (!png.writeImageToStream (image, stream))
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

int fail (const juce::String& message)
{
    std::cerr << "quorvel_artwork: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juceSystems;

    const auto sourceTree = juce::File (QUORVEL_SOURCE_DIR);
    auto outputFolder = sourceTree.getChildFile ("resources/images");
    auto fontFolder = sourceTree.getChildFile ("resources/fonts");
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);

        if (argument == "--fonts" && i + 1 < argc)
            fontFolder = workingFolder.getChildFile (argv[++i]);
        else if (argument.startsWith ("-"))
            return fail ("usage: quorvel_artwork [output folder] [--fonts <folder>]");
        else
            outputFolder = workingFolder.getChildFile (argument);
    }

    ArtworkFonts fonts;
    const auto fontError = fonts.loadFrom (fontFolder);

    if (fontError.isNotEmpty())
        return fail (fontError);

    if (!outputFolder.createDirectory())
        return fail ("cannot create " + outputFolder.getFullPathName());

    auto save = [&] (const juce::Image& image, const char* fileName)
    {
        const auto target = outputFolder.getChildFile (fileName);

        if (!writePng (image, target))
            return false;

        std::cout << fileName << "  " << image.getWidth() << " x " << image.getHeight() << "  " << target.getSize()
                  << " bytes" << std::endl;
        return true;
    };

    const BackgroundPainter backgrounds (fonts);

    for (auto kind : {SurfaceStyle::Kind::quor, SurfaceStyle::Kind::quorter, SurfaceStyle::Kind::clean})
    {
        const auto style = SurfaceStyle::forKind (kind);

        if (!save (backgrounds.render (style), style.fileName))
            return fail ("cannot write " + outputFolder.getChildFile (style.fileName).getFullPathName());
    }

    for (const auto& face : KnobFace::all())
        if (!save (KnobPainter::render (face), face.fileName))
            return fail ("cannot write " + outputFolder.getChildFile (face.fileName).getFullPathName());

    return 0;
}
