#pragma once

#include "EditorTestSupport.h"

#include "TestEnvironment.h"
#include "ui/PresetCalloutContent.h"
#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/PresetNameContent.h"

#include <map>
#include <stdexcept>

/** An editor whose processor has preset folders of its own: a fresh application-data folder with
    the factory presets installed, so each test starts from the same disk and can add, break and
    remove preset files freely. */
class PresetEditorTest : public EditorTest
{
protected:
    void SetUp() override
    {
        // The first store of this test installs the factory presets, as in a new process.
        PresetStore::resetFactoryInstallForTesting();
        EditorTest::SetUp();
        presetTemplate = juce::parseXML (store().factoryFolder.getChildFile ("Default.hal"));
        ASSERT_NE (presetTemplate, nullptr);
    }

    void TearDown() override
    {
        EditorTest::TearDown();

        // Dismissed call-outs and the contents of closed dialogs are freed by the message loop.
        UiTestSupport::runMessageLoop (20);
        PresetStore::resetFactoryInstallForTesting();
    }

    PresetStore& store() { return *processor->presetStore; }

    juce::File fileFor (const juce::String& relativePath) { return store().presetRoot.getChildFile (relativePath); }

    /** Writes a preset file below the root: the default preset with some values changed. */
    void writePreset (const juce::String& relativePath, const std::map<juce::String, float>& values = {})
    {
        juce::XmlElement xml (*presetTemplate);

        for (auto* param : xml.getChildIterator())
        {
            const auto found = values.find (param->getStringAttribute ("id"));

            if (found != values.end())
                param->setAttribute ("value", (double) found->second);
        }

        const auto file = fileFor (relativePath);
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (xml.writeTo (file));
    }

    /** Removes every factory preset, for tests that need a small, known list. */
    void removeFactoryPresets()
    {
        for (const auto& file : store().factoryFolder.findChildFiles (juce::File::findFiles, true, "*"))
            file.deleteFile();
    }

    juce::String activeKey() { return processor->getSlotPresetKey (editor->getActiveSlot()); }

    /** Makes the active slot hold a preset key, as a load would. */
    void setActiveKey (const juce::String& key) { processor->setActiveSlotPresetKey (key); }

    juce::StringArray keysOf (const std::vector<PresetListEntry>& entries, bool displayNames = false)
    {
        juce::StringArray keys;

        for (const auto& entry : entries)
            keys.add (displayNames ? entry.displayName : entry.key);

        return keys;
    }

    juce::StringArray browseOrder()
    {
        juce::StringArray keys;

        for (const auto& key : editor->buildBrowseOrder())
            keys.add (key);

        return keys;
    }

    //==============================================================================
    juce::CallOutBox* menu() { return editor->presetMenuCallout.getComponent(); }

    HalDialog::PresetCalloutContent& menuContent()
    {
        auto* content = menu() != nullptr
                            ? dynamic_cast<HalDialog::PresetCalloutContent*> (menu()->getChildComponent (0))
                            : nullptr;

        if (content == nullptr)
            throw std::logic_error ("the preset menu is not open");

        return *content;
    }

    /** The newest dialog's content; a test that expects one fails when there is none. */
    template <typename ContentType>
    ContentType& dialog()
    {
        auto* host = dynamic_cast<HalDialog::EmbeddedDialogHost*> (editor->currentDialogHost.getComponent());
        auto* content = host != nullptr ? dynamic_cast<ContentType*> (host->content.getComponent()) : nullptr;

        if (content == nullptr)
            throw std::logic_error ("the newest dialog is not of that kind");

        return *content;
    }

    std::unique_ptr<juce::XmlElement> presetTemplate;
    TemporaryApplicationDataFolder applicationData;
};
