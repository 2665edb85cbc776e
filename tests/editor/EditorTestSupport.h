#pragma once

#include "../ui/UiTestSupport.h"

#include "editor/HalQuorvelAudioProcessorEditor.h"
#include "engine/HalQuorvelAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

/** Counts the change gestures a host would record. */
struct GestureCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begun; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }

    int begun = 0, ended = 0;
};

/** A processor with its editor built in-process, as the host would make them, without a window on
    screen. Parameters are set the way a host or an attachment sets them. */
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override { makeEditor(); }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    /** A new editor on the same processor (the old one is closed first). */
    void makeEditor()
    {
        editor.reset();

        if (processor == nullptr)
            processor = std::make_unique<HalQuorvelAudioProcessor>();

        editor = std::make_unique<HalQuorvelAudioProcessorEditor> (*processor);
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor->parameterState.getParameter (id);
        jassert (p != nullptr);
        return *p;
    }

    /** Sets a parameter from its real value, as a host would. */
    void setReal (const juce::String& id, float realValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (realValue));
    }

    float realValue (const juce::String& id) { return processor->parameterState.getRawParameterValue (id)->load(); }

    /** Runs the editor's pending asynchronous update now, as the message loop would. */
    void flushEditorUpdate() { editor->handleUpdateNowIfNeeded(); }

    /** Index of a child among the editor's children, back (0) to front. */
    int stackPosition (juce::Component& child) { return editor->getIndexOfChildComponent (&child); }

    std::unique_ptr<HalQuorvelAudioProcessor> processor;
    std::unique_ptr<HalQuorvelAudioProcessorEditor> editor;
};
