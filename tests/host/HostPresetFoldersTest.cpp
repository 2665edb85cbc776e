#include "../TestEnvironment.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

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
