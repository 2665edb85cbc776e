#include "PresetStoreFixture.h"
#include "fuzz/StateInputChecks.h"

// The fuzzers (scripts/fuzz.sh) need their own clang build, which CI does not make. This replays
// their whole seed corpus, every input that ever failed included, through both entry points of
// outside state in the normal build: the host's state blob, also with the input as the text of a
// slot block inside it, and preset files.
namespace
{
juce::Array<juce::File> corpusFiles()
{
    const auto corpus = juce::File (QUORVEL_SOURCE_DIR).getChildFile ("tests/fuzz/corpus");
    auto files = corpus.findChildFiles (juce::File::findFiles, true, "*");
    files.sort();
    return files;
}
} // namespace

TEST_F (PresetStoreFixture, FuzzCorpusReplaysThroughTheBlobAndPresetEntryPoints)
{
    const auto files = corpusFiles();
    ASSERT_GE (files.size(), 25) << "the corpus holds the factory presets, a saved blob and every finding";

    processor.prepareToPlay (48000.0, 256);
    juce::MemoryBlock startState;
    processor.getStateInformation (startState);
    const auto presetFile = applicationData.getHome().getChildFile ("replayed.hal");

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getRelativePathFrom (juce::File (QUORVEL_SOURCE_DIR)).toStdString());
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));

        processor.setStateInformation (startState.getData(), (int) startState.getSize());
        EXPECT_EQ (StateInputChecks::checkStateBlob (processor, bytes.getData(), bytes.getSize()), "");

        processor.setStateInformation (startState.getData(), (int) startState.getSize());
        EXPECT_EQ (StateInputChecks::checkPresetFile (processor, presetFile, bytes.getData(), bytes.getSize()), "");

        for (const auto slotA : {true, false})
        {
            processor.setStateInformation (startState.getData(), (int) startState.getSize());
            EXPECT_EQ (StateInputChecks::checkSlotText (processor, bytes.getData(), bytes.getSize(), slotA), "")
                << (slotA ? "as slot A" : "as slot B");
        }
    }
}
