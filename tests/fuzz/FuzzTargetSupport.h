#pragma once

#include "StateInputChecks.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

/** One processor per fuzzing process, made in a private application-data folder so that the
    preset store never touches the real one. Every input starts from the same saved state, so a
    finding replays on its own. */
namespace FuzzTargetSupport
{
struct Session
{
    Session()
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getNonexistentChildFile ("quorvel-fuzz-home-" + juce::String ((int) ::getpid()), {}, false);
        home.getChildFile (".config").createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

        juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        processor = std::make_unique<HalQuorvelAudioProcessor>();
        processor->prepareToPlay (48000.0, 256);
        processor->getStateInformation (startState);
        presetFile = home.getChildFile ("input.hal");
    }

    ~Session()
    {
        processor.reset();
        juce.reset();
        home.deleteRecursively();
    }

    void restart() { processor->setStateInformation (startState.getData(), (int) startState.getSize()); }

    static void failIf (const juce::String& problem)
    {
        if (problem.isEmpty())
            return;

        std::fprintf (stderr, "contract broken: %s\n", problem.toRawUTF8());
        std::abort();
    }

    juce::File home, presetFile;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    std::unique_ptr<HalQuorvelAudioProcessor> processor;
    juce::MemoryBlock startState;
};

inline Session& session()
{
    static Session instance;
    return instance;
}
} // namespace FuzzTargetSupport
