#include "TestEnvironment.h"

#include <cstdlib>

namespace
{
juce::String readEnvironment (const char* name)
{
    const auto* value = std::getenv (name);
    return value != nullptr ? juce::String (value) : juce::String();
}

void writeEnvironment (const char* name, const juce::String& value)
{
    if (value.isEmpty())
        ::unsetenv (name);
    else
        ::setenv (name, value.toRawUTF8(), 1);
}
} // namespace

TemporaryApplicationDataFolder::TemporaryApplicationDataFolder()
    : previousHome (readEnvironment ("HOME")), previousConfigHome (readEnvironment ("XDG_CONFIG_HOME"))
{
    // A name no other test process can pick at the same moment: ctest runs tests side by side,
    // and two of them sharing a folder would see each other's preset files.
    home = juce::File::getSpecialLocation (juce::File::tempDirectory)
               .getChildFile ("quorvel-test-home-" + juce::Uuid().toString());
    home.createDirectory();
    home.getChildFile (".config").createDirectory();

    writeEnvironment ("HOME", home.getFullPathName());
    writeEnvironment ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName());
}

TemporaryApplicationDataFolder::~TemporaryApplicationDataFolder()
{
    writeEnvironment ("HOME", previousHome);
    writeEnvironment ("XDG_CONFIG_HOME", previousConfigHome);
    home.deleteRecursively();
}

juce::File TemporaryApplicationDataFolder::getApplicationDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}
