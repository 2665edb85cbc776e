#pragma once

#include "TestEnvironment.h"
#include "engine/HalQuorvelAudioProcessor.h"

#include <gtest/gtest.h>

#include <set>

/** A processor in an application-data folder of its own, so every preset test starts from an
    empty disk and leaves nothing behind. */
class PresetStoreFixture : public ::testing::Test
{
protected:
    TemporaryApplicationDataFolder applicationData;
    HalQuorvelAudioProcessor processor;

    PresetStore& store() { return *processor.presetStore; }

    /** The preset root a store made for this product folder uses. */
    static juce::File presetRootFor (const juce::String& productFolderName)
    {
        return TemporaryApplicationDataFolder::getApplicationDataFolder()
            .getChildFile ("Halvren")
            .getChildFile (productFolderName)
            .getChildFile ("Presets");
    }

    void setReal (const char* id, float realValue)
    {
        auto* parameter = processor.parameterState.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
    }

    float getReal (const char* id) { return processor.parameterState.getRawParameterValue (id)->load(); }

    static void writeText (const juce::File& file, const juce::String& text)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
    }

    /** The names of everything directly inside a folder, hidden entries included. */
    static std::set<juce::String> entriesOf (const juce::File& folder)
    {
        std::set<juce::String> names;

        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.insert (entry.getFileName());

        return names;
    }
};
