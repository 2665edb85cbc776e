#include "../TestEnvironment.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}
} // namespace

// ctest runs each host test in a process of its own with an empty application-data folder, so
// this instance is the first of its process and sets the preset library up on disk. Run in one
// process with the other host tests, an earlier instance has set up the same folder the same way.
TEST (HostedPlugin, FreshInstanceCreatesThePresetFoldersAndInstallsTheFactoryPresets)
{
    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);

    const auto root = TemporaryApplicationDataFolder::getApplicationDataFolder().getChildFile ("Halvren/QUOR/Presets");
    const auto factory = root.getChildFile ("Factory");
    ASSERT_TRUE (factory.isDirectory());
    EXPECT_TRUE (root.getChildFile ("User").isDirectory());

    const auto shipped = juce::File (QUORVEL_SOURCE_DIR)
                             .getChildFile ("resources/presets")
                             .findChildFiles (juce::File::findFiles, false, "*.hal");
    ASSERT_EQ (shipped.size(), 21);

    for (const auto& source : shipped)
    {
        const auto installed = factory.getChildFile (source.getFileName());
        ASSERT_TRUE (installed.existsAsFile()) << source.getFileName();
        EXPECT_EQ (bytesOf (installed), bytesOf (source)) << source.getFileName();
    }

    EXPECT_EQ (factory.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 21)
        << "nothing but the factory presets, and no temporary files";
}

// Links that lead back into the preset folder once made the listing never end: the processor's
// constructor lists the presets when it finds no default preset (here a folder stands where it
// belongs, so it cannot be written either), and the editor's constructor lists them for its menu.
TEST (HostedPlugin, LinksBackIntoThePresetFolderHangNeitherThePlugInNorItsWindow)
{
    const auto root = TemporaryApplicationDataFolder::getApplicationDataFolder().getChildFile ("Halvren/QUOR/Presets");
    const auto defaultPreset = root.getChildFile ("Factory/Default.hal");

    // The folder is shared with the other tests of this process: an instance made earlier may have
    // written the default preset, and the links and the folder go again when this test ends.
    struct Restore
    {
        juce::File root;
        ~Restore()
        {
            for (const auto* link : { "User/self", "User/up" })
                std::filesystem::remove (root.getChildFile (link).getFullPathName().toStdString());

            root.getChildFile ("Factory/Default.hal").deleteRecursively();
        }
    } restore { root };

    defaultPreset.deleteFile();
    ASSERT_TRUE (defaultPreset.createDirectory().wasOk());
    ASSERT_TRUE (root.getChildFile ("User").createDirectory().wasOk());
    ASSERT_TRUE (juce::File::createSymbolicLink (root.getChildFile ("User/self"), ".", false));
    ASSERT_TRUE (juce::File::createSymbolicLink (root.getChildFile ("User/up"), "..", false));

    const HangWatchdog watchdog ("a hosted instance and its window over a preset folder with loops", 60000);
    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    EXPECT_NE (editor, nullptr);

    editor.reset();
    instance.reset();
}
