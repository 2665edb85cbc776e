/*
 * These tests cover how renderInPieces splits a host buffer into pieces no longer than a maximum.
 * They also cover HalQuorvelAudioProcessor's layout rules, reported properties, fields after
 * construction, texture setters, change notifications and block processing before and after
 * prepareToPlay. splitInto records where each piece starts and how long it is, then stamps the
 * piece with its 1-based order, so one run shows both that pieces alias the host buffer and that
 * they come in order. ChangeMessageCounter counts the change messages the processor's broadcaster
 * delivers. Before attaching it, the notification tests flush whatever construction left pending.
 */
#include "engine/BlockSplitter.h"
#include "engine/HalQuorvelAudioProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// A snapshot of one piece: firstSample is channel 0's read pointer, compared against the host
// buffer to prove the piece is a view, not a copy.
struct Piece
{
    const float* firstSample;
    int numChannels;
    int numSamples;
};

// The fill value is pieces.size() after the push, so the first piece is filled with 1, the next
// with 2 and so on. For example, 640 samples with a maximum of 256 fill samples 0–255 with 1,
// 256–511 with 2 and 512–639 with 3.
std::vector<Piece> splitInto (juce::AudioBuffer<float>& buffer, int maxPieceLength)
{
    std::vector<Piece> pieces;
    renderInPieces (buffer, maxPieceLength, [&] (juce::AudioBuffer<float>& piece) {
        // The pointer is captured before the fill writes into the same memory.
        pieces.push_back ({ piece.getReadPointer (0), piece.getNumChannels(), piece.getNumSamples() });
        // Each piece writes its own range of the host buffer.
        for (int ch = 0; ch < piece.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (piece.getWritePointer (ch), (float) pieces.size(),
                                               piece.getNumSamples());
    });
    return pieces;
}

/** Counts the change messages a broadcaster delivers. */
struct ChangeMessageCounter : juce::ChangeListener
{
    int messages = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
};
} // namespace

TEST (BlockSplitting, BlockOfTheMaximumLengthRendersOnceOnTheHostBuffer)
{
    juce::AudioBuffer<float> buffer (2, 256);
    const auto pieces = splitInto (buffer, 256);

    ASSERT_EQ (pieces.size(), 1u);
    // Pointer equality shows a block of exactly the maximum length is handed over as the host
    // buffer itself.
    EXPECT_EQ (pieces[0].firstSample, buffer.getReadPointer (0));
    EXPECT_EQ (pieces[0].numSamples, 256);
}

TEST (BlockSplitting, LongBlockRendersInOrderedPiecesReferringToTheHostBuffer)
{
    juce::AudioBuffer<float> buffer (2, 640);
    // Cleared first, so any range a piece failed to write would read 0 and fail the value checks
    // below.
    buffer.clear();
    const auto pieces = splitInto (buffer, 256);

    ASSERT_EQ (pieces.size(), 3u);
    const int expectedLengths[] = { 256, 256, 128 };

    for (size_t i = 0; i < pieces.size(); ++i)
    {
        EXPECT_EQ (pieces[i].numChannels, 2);
        EXPECT_EQ (pieces[i].numSamples, expectedLengths[i]);
        // Piece i must start 256 * i samples into channel 0, that is at offsets 0, 256 and 512.
        EXPECT_EQ (pieces[i].firstSample, buffer.getReadPointer (0) + 256 * (int) i);
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        // These samples sit on piece boundaries: 255 is the last sample of the first piece, 256
        // the first of the second, and 639 the last of the block.
        EXPECT_EQ (buffer.getSample (ch, 0), 1.0f);
        EXPECT_EQ (buffer.getSample (ch, 255), 1.0f);
        EXPECT_EQ (buffer.getSample (ch, 256), 2.0f);
        EXPECT_EQ (buffer.getSample (ch, 512), 3.0f);
        EXPECT_EQ (buffer.getSample (ch, 639), 3.0f);
    }
}

TEST (BlockSplitting, EmptyBlockStillReachesTheRendererOnce)
{
    juce::AudioBuffer<float> buffer (2, 0);
    int calls = 0;
    // Even a zero-length block calls the renderer exactly once, with an empty piece.
    renderInPieces (buffer, 512, [&] (juce::AudioBuffer<float>& piece) {
        ++calls;
        EXPECT_EQ (piece.getNumSamples(), 0);
    });
    EXPECT_EQ (calls, 1);
}

TEST (Processor, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        Set input, output;
        bool supported;
    };

    // Only matching mono→mono and stereo→stereo layouts are expected to pass; mismatched,
    // multi-channel and disabled buses are rejected.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::stereo(), Set::disabled(), false },
    };

    HalQuorvelAudioProcessor processor;

    for (const auto& c : cases)
    {
        // Labels any failure with the layout under test, such as "Mono -> Stereo".
        SCOPED_TRACE ((c.input.getDescription() + " -> " + c.output.getDescription()).toStdString());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported);
    }
}

TEST (Processor, DescribesAnEffectWithoutMidiLatencyOrTail)
{
    HalQuorvelAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Quorvel");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    // The host's bypass parameter must be the same object as the "bypassOn" entry in
    // parameterState.
    EXPECT_EQ (processor.getBypassParameter(), processor.parameterState.getParameter ("bypassOn"));
    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
}

TEST (Processor, FieldsAfterConstruction)
{
    HalQuorvelAudioProcessor processor;

    // -100 dB is the peak reading expected before any audio has been processed.
    EXPECT_EQ (processor.getOutputPeakDb (0), -100.0f);
    EXPECT_EQ (processor.getOutputPeakDb (1), -100.0f);
    EXPECT_FALSE (processor.v3Enabled.load());
    EXPECT_EQ (processor.v3Amount.load(), 1.0f);
    EXPECT_TRUE (processor.uiShortcutsEnabled.load());
    EXPECT_EQ (processor.featureChangeCounter.load(), 0);
    // maxBlockSize stays 0 until prepareToPlay sets it.
    EXPECT_EQ (processor.maxBlockSize, 0);

    // 19 parameter ids are tracked, from inputGain to outputLpf, and bypassOn is not among them;
    // trackedParameterIndex maps each id back to its position.
    ASSERT_EQ (processor.trackedParameterIds.size(), 19u);
    EXPECT_EQ (processor.trackedParameterIds.front(), "inputGain");
    EXPECT_EQ (processor.trackedParameterIds.back(), "outputLpf");
    EXPECT_EQ (processor.trackedParameterIndex.count ("bypassOn"), 0u);

    for (size_t i = 0; i < processor.trackedParameterIds.size(); ++i)
        EXPECT_EQ (processor.trackedParameterIndex.at (processor.trackedParameterIds[i]), (int) i);

    // rawParameterValues holds the cached value pointers in ParameterIds::all order.
    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
        EXPECT_EQ (processor.rawParameterValues[i], processor.parameterState.getRawParameterValue (ParameterIds::all[i]));
}

TEST (Processor, TextureAmountIsClampedAndSwitchCountsRealChanges)
{
    HalQuorvelAudioProcessor processor;

    // Given/stored pairs: 7 is clamped to 5, -1 to 0, 2.5 is kept as it is, and NaN is stored as
    // 0.
    const std::pair<float, float> amounts[] = { { 7.0f, 5.0f }, { -1.0f, 0.0f }, { 2.5f, 2.5f },
                                                { std::numeric_limits<float>::quiet_NaN(), 0.0f } };
    for (const auto& [given, stored] : amounts)
    {
        processor.setV3Amount (given);
        EXPECT_EQ (processor.v3Amount.load(), stored);
    }

    processor.setV3Enabled (true);
    // The repeated identical call must not count, so the counter reads 1; a real change also
    // raises updatePending.
    processor.setV3Enabled (true);
    EXPECT_EQ (processor.featureChangeCounter.load(), 1);
    EXPECT_TRUE (processor.updatePending.load());

    processor.setV3Enabled (false);
    EXPECT_EQ (processor.featureChangeCounter.load(), 2);
}

TEST (Processor, NotificationsCoalesceIntoOneChangeMessage)
{
    HalQuorvelAudioProcessor processor;
    // Flushes anything construction left pending, so it cannot reach the counter.
    processor.handleUpdateNowIfNeeded();

    ChangeMessageCounter counter;

    processor.addChangeListener (&counter);
    const auto presetCountBefore = processor.presetChangeCounter.load();

    // Three notifications before any dispatch; they are expected to produce one change message
    // between them.
    processor.notifyStateChanged();
    processor.notifyDirtyStateChanged();
    processor.notifyFeatureStateChanged();
    EXPECT_TRUE (processor.updatePending.load());

    processor.handleUpdateNowIfNeeded();
    // The change message arrives asynchronously, so the dispatch loop runs for 20 ms to deliver
    // it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_EQ (counter.messages, 1);
    EXPECT_FALSE (processor.updatePending.load());
    // The coalesced update still advances presetChangeCounter once, and the feature notification
    // advances featureChangeCounter once.
    EXPECT_EQ (processor.presetChangeCounter.load(), presetCountBefore + 1);
    EXPECT_EQ (processor.featureChangeCounter.load(), 1);
    processor.removeChangeListener (&counter);
}

// Automation on the audio thread can turn the slot clean or modified. Posting a message from there
// would take the message queue's lock, so such a change only raises the flag, and the processor's
// timer on the message thread turns it into the change message.
TEST (Processor, ChangesNotifiedOffTheMessageThreadArriveWithoutPosting)
{
    HalQuorvelAudioProcessor processor;
    processor.handleUpdateNowIfNeeded();

    ChangeMessageCounter counter;

    processor.addChangeListener (&counter);
    const auto presetCountBefore = processor.presetChangeCounter.load();

    // A separate thread stands in for the audio thread.
    std::thread audio ([&processor] { processor.notifyDirtyStateChanged(); });
    audio.join();

    EXPECT_TRUE (processor.updatePending.load());
    // updatePending is the processor's own atomic flag, while isUpdatePending reports the async
    // updater's state.
    EXPECT_FALSE (processor.isUpdatePending()); // nothing was posted from that thread

    // Polls in 10 ms slices, for at most about 500 ms, until the timer has delivered the message.
    for (int attempt = 0; attempt < 50 && counter.messages == 0; ++attempt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (counter.messages, 1);
    EXPECT_FALSE (processor.updatePending.load());
    EXPECT_EQ (processor.presetChangeCounter.load(), presetCountBefore + 1);
    processor.removeChangeListener (&counter);
}

TEST (Processor, BlockBeforePrepareIsLeftUntouched)
{
    HalQuorvelAudioProcessor processor;
    juce::AudioBuffer<float> buffer (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, 0.25f * (float) (ch + 1));

    juce::MidiBuffer midi;
    // Before prepareToPlay the samples must come back unchanged (0.25 and 0.5) and the peak meter
    // must stay at -100 dB.
    processor.processBlock (buffer, midi);

    EXPECT_EQ (buffer.getSample (0, 10), 0.25f);
    EXPECT_EQ (buffer.getSample (1, 63), 0.5f);
    EXPECT_EQ (processor.getOutputPeakDb (0), -100.0f);
}

TEST (Processor, PrepareKeepsTheMaximumBlockAtLeastOne)
{
    HalQuorvelAudioProcessor processor;
    // A maximum block size of 0 is stored as 1.
    processor.prepareToPlay (48000.0, 0);
    EXPECT_EQ (processor.maxBlockSize, 1);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.maxBlockSize, 512);
}

TEST (Processor, BlocksLongerThanThePreparedMaximumAreProcessedWhole)
{
    HalQuorvelAudioProcessor processor;
    processor.prepareToPlay (48000.0, 128);

    juce::AudioBuffer<float> buffer (2, 1000);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 1000; ++i)
            buffer.setSample (ch, i, 0.5f * std::sin ((float) i * 0.05f));

    juce::MidiBuffer midi;
    // A 1000-sample block exceeds the prepared 128, and the test only requires every output sample
    // to be finite.
    processor.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 1000; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
}
