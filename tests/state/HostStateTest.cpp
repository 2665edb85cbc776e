/*
 * Exercises the host state blob end to end through getStateInformation and setStateInformation. A
 * saved blob is a QuorvelState root with four attributes and three children. STATE_A and STATE_B
 * hold each slot's block as a byte count, a dot and base64 text, and PRESET_META holds both slots'
 * preset keys, dirty masks and nineteen-value baselines. The tests check that layout and an exact
 * round trip, accept any case in the root tag, and expect foreign or corrupt input to change
 * nothing. They also pin the defaults for missing or malformed parts, the rebuilding of the active
 * dirty mask, and how a restore interacts with the first prepareToPlay and its seeding of the
 * inactive slot.
 */
#include "StateTestHelpers.h"

#include <functional>

using namespace StateTest;

namespace
{
// Returns null if the blob does not decode as binary XML, which callers assert against.
std::unique_ptr<juce::XmlElement> save (HalQuorvelAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

// Wraps the document in the binary XML form that a host passes back.
void restore (HalQuorvelAudioProcessor& processor, const juce::XmlElement& xml)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (xml, blob);
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}

juce::StringArray attributeNames (const juce::XmlElement& element)
{
    juce::StringArray names;

    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));

    return names;
}

juce::StringArray childNames (const juce::XmlElement& element)
{
    juce::StringArray names;

    for (const auto* child : element.getChildIterator())
        names.add (child->getTagName());

    return names;
}

// A missing tag gives an empty block.
juce::MemoryBlock decodeSlot (const juce::XmlElement& root, const char* tag)
{
    juce::MemoryBlock block;

    if (const auto* element = root.getChildByName (tag))
        block.fromBase64Encoding (element->getAllSubText());

    return block;
}

// Clearing first replaces the element's whole text instead of adding to it.
void setText (juce::XmlElement& element, const juce::String& text)
{
    element.deleteAllTextElements();
    element.addTextElement (text);
}

// Dereferences without a check, so it is only called on a fresh save that still has PRESET_META.
juce::XmlElement& metaOf (juce::XmlElement& root) { return *root.getChildByName ("PRESET_META"); }

juce::MemoryBlock storedBlock (HalQuorvelAudioProcessor& processor, int slot)
{
    // Copies the stored block while holding slotLock, so the copy cannot interleave with a writer
    // that holds the same lock; slot 0 is A.
    const juce::SpinLock::ScopedLockType lock (processor.slotLock);
    return slot == 0 ? processor.slotStateA : processor.slotStateB;
}

/** A session with B active: A holds inputGain 6 with fetMix 20 on top of its preset "User/Alpha",
    B holds tapeMix 35 on top of "User/Beta"; shortcuts off, bypass on. */
std::unique_ptr<juce::XmlElement> makeSessionBlob()
{
    HalQuorvelAudioProcessor source;
    source.prepareToPlay (48000.0, 256);
    // Set before A gets its preset key, and the masks in later tests show only fetMix counted as
    // changed for A.
    setReal (source, "inputGain", 6.0f);
    source.setActiveSlotPresetKey ("User/Alpha");
    setReal (source, "fetMix", 20.0f);
    // Switching makes B active; the values set after this belong to B, which holds neither A's
    // inputGain nor A's fetMix.
    source.selectSlotB();
    source.setActiveSlotPresetKey ("User/Beta");
    setReal (source, "tapeMix", 35.0f);
    source.uiShortcutsEnabled.store (false);
    setReal (source, "bypassOn", 1.0f);
    return save (source);
}

// Counts gesture starts and ends separately, so a test can require exactly one of each.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    int begins = 0, ends = 0, changes = 0;
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
};
} // namespace

TEST (HostState, BlobHasTheDocumentedLayout)
{
    HalQuorvelAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    setReal (processor, "inputGain", 6.0f);
    setReal (processor, "bypassOn", 1.0f);
    processor.uiShortcutsEnabled.store (false);

    const auto root = save (processor);
    ASSERT_NE (root, nullptr);

    EXPECT_EQ (root->getTagName(), "QuorvelState");
    EXPECT_EQ (attributeNames (*root),
               juce::StringArray ("isStateA", "uiShortcutsEnabled", "globalBypassOn", "pluginVersion"));
    EXPECT_EQ (root->getStringAttribute ("isStateA"), "1");
    EXPECT_EQ (root->getStringAttribute ("uiShortcutsEnabled"), "0");
    EXPECT_EQ (root->getStringAttribute ("globalBypassOn"), "1");
    EXPECT_EQ (root->getStringAttribute ("pluginVersion"), "1.2.5");
    EXPECT_EQ (childNames (*root), juce::StringArray ("STATE_A", "STATE_B", "PRESET_META"));

    const auto stateA = decodeSlot (*root, "STATE_A");
    EXPECT_EQ (valueInBlock (stateA, "inputGain"), 6.0);
    EXPECT_EQ (storedBlock (processor, 0), stateA) << "the active slot's block is refreshed by a save";
    EXPECT_EQ (valueInBlock (decodeSlot (*root, "STATE_B"), "inputGain"), 0.0);
    // The slot text starts with the block's byte count and a dot, the form
    // MemoryBlock::toBase64Encoding writes.
    EXPECT_TRUE (root->getChildByName ("STATE_A")->getAllSubText().startsWith (juce::String (stateA.getSize()) + "."));

    const auto& meta = metaOf (*root);
    EXPECT_EQ (attributeNames (meta), juce::StringArray ("slotAPath", "slotBPath", "dirtyMaskA", "dirtyMaskB"));
    // A slot never given a preset key reports Factory/Default.
    EXPECT_EQ (meta.getStringAttribute ("slotAPath"), "Factory/Default");
    // A single bit is set although both inputGain and bypassOn moved, so only one of them is
    // tracked by this mask.
    EXPECT_EQ (meta.getStringAttribute ("dirtyMaskA"), "1");
    EXPECT_EQ (meta.getStringAttribute ("dirtyMaskB"), "0");
    EXPECT_EQ (childNames (meta), juce::StringArray ("BASELINE_A", "BASELINE_B"));

    juce::StringArray pieces;
    pieces.addTokens (meta.getChildByName ("BASELINE_A")->getAllSubText(), ",", "");
    // Nineteen pieces, the count parseBaseline requires.
    ASSERT_EQ (pieces.size(), 19);

    for (const auto& piece : pieces)
        EXPECT_EQ (piece.fromFirstOccurrenceOf (".", false, false).length(), 9) << piece;

    EXPECT_EQ (pieces[0], "0.500000000");
}

TEST (HostState, RoundTripRestoresBothSlotsAndTheirMetadata)
{
    const auto session = makeSessionBlob();
    ASSERT_NE (session, nullptr);

    HalQuorvelAudioProcessor target;
    target.prepareToPlay (44100.0, 512);
    setReal (target, "outputHpf", 300.0f);
    restore (target, *session);

    // B was active in the session, so B's values are live and A's values sit in its stored block.
    EXPECT_FALSE (target.isStateA.load());
    EXPECT_FALSE (target.uiShortcutsEnabled.load());
    EXPECT_EQ (realValue (target, "bypassOn"), 1.0f);
    EXPECT_EQ (target.getSlotPresetKey (0), "User/Alpha");
    EXPECT_EQ (target.getSlotPresetKey (1), "User/Beta");
    EXPECT_EQ (realValue (target, "tapeMix"), 35.0f);
    // inputGain 0 and outputHpf 0 show that the restored B values replace every live value,
    // including the 300 set on the target beforehand.
    EXPECT_EQ (realValue (target, "inputGain"), 0.0f);
    EXPECT_EQ (realValue (target, "outputHpf"), 0.0f);
    EXPECT_EQ (target.dirtyMaskA.load(), 1 << 8) << "fetMix moved away from A's preset";
    EXPECT_EQ (target.dirtyMaskB.load(), 1 << 7) << "tapeMix moved away from B's preset";
    EXPECT_EQ (valueInBlock (storedBlock (target, 0), "inputGain"), 6.0);
    EXPECT_EQ (valueInBlock (storedBlock (target, 0), "fetMix"), 20.0);
    // The restore must not leave the processor ignoring parameter changes once it is done.
    EXPECT_FALSE (target.isIgnoringParameterChanges());

    // Saving the restored processor gives the same document back.
    const auto again = save (target);
    // Comparing the whole XML text also covers attribute order, masks and baselines.
    EXPECT_EQ (again->toString(), session->toString());
}

TEST (HostState, RootTagIsComparedIgnoringCase)
{
    const auto session = makeSessionBlob();
    // The restore still takes a root tag in mixed case, as the uiShortcutsEnabled and tapeMix
    // checks below prove.
    session->setTagName ("quorvelSTATE");

    HalQuorvelAudioProcessor target;
    restore (target, *session);

    EXPECT_FALSE (target.uiShortcutsEnabled.load());
    EXPECT_EQ (realValue (target, "tapeMix"), 35.0f);
}

TEST (HostState, ForeignOrCorruptDataChangesNothing)
{
    const auto session = makeSessionBlob();
    juce::MemoryBlock valid;
    juce::AudioProcessor::copyXmlToBinary (*session, valid);

    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("QuorvelParamsV2"), foreign);

    const juce::String xmlText = session->toString();
    // Deterministic bytes: each is i * 7919 masked to its low byte, so byte 1 is 7919 & 0xff =
    // 0xef.
    juce::MemoryBlock randomBytes (300);

    for (size_t i = 0; i < randomBytes.getSize(); ++i)
        randomBytes[i] = (char) ((i * 7919u) & 0xff);

    struct Case
    {
        const char* name;
        juce::MemoryBlock data;
    };

    const Case cases[] = {
        { "another root", foreign },
        { "plain XML text", juce::MemoryBlock (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8()) },
        { "random bytes", randomBytes },
        { "only the header", juce::MemoryBlock (valid.getData(), 8) },
        { "cut in half", juce::MemoryBlock (valid.getData(), valid.getSize() / 2) },
        { "empty", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HalQuorvelAudioProcessor processor;
        setReal (processor, "neveMix", 15.0f);
        juce::MemoryBlock before, after;
        // The state is read before and after; equal blobs mean nothing changed, slots and metadata
        // included.
        processor.getStateInformation (before);
        const auto counter = processor.presetChangeCounter.load();

        processor.setStateInformation (c.data.getData(), (int) c.data.getSize());

        processor.getStateInformation (after);
        EXPECT_EQ (before, after);
        EXPECT_TRUE (processor.uiShortcutsEnabled.load());
        EXPECT_EQ (processor.presetChangeCounter.load(), counter);
        EXPECT_FALSE (processor.inactiveSlotSeeded.load()) << "only a restored state counts as seeding";
    }

    HalQuorvelAudioProcessor processor;
    // A null pointer with a non-zero size must also be ignored.
    processor.setStateInformation (nullptr, 100);
    EXPECT_TRUE (processor.uiShortcutsEnabled.load());
}

TEST (HostState, MissingPartsTakeTheirDefaults)
{
    using Mutate = std::function<void (juce::XmlElement&)>;
    using Check = std::function<void (HalQuorvelAudioProcessor&)>;

    struct Case
    {
        const char* name;
        Mutate mutate;
        Check check;
    };

    // Eighteen comma-separated zeros, one short of the nineteen a baseline needs.
    static const juce::String eighteenValues = "0" + juce::String::repeatedString (",0", 17);

    // Each case edits one part of a fresh session blob with B active. Missing preset keys give
    // Factory/Default, but an empty path stays empty. A dirty mask reads past leading spaces and a
    // sign up to the first non-digit, and gives 0 for letters or when missing. A missing bypass
    // gives 0, missing shortcuts give on, and an unusable STATE_A leaves A's old block in place.
    const Case cases[] = {
        { "no PRESET_META", [] (auto& root) { root.removeChildElement (&metaOf (root), true); },
          [] (auto& p)
          {
              EXPECT_EQ (p.getSlotPresetKey (0), "Factory/Default");
              EXPECT_EQ (p.getSlotPresetKey (1), "Factory/Default");
              EXPECT_EQ (p.dirtyMaskA.load(), 0);
              EXPECT_EQ (p.dirtyMaskB.load(), 0);
              EXPECT_TRUE (p.isSlotBaselineValid (1)) << "the active slot gets a baseline from the restored values";
              // Without PRESET_META the inactive slot has no stored baseline to fall back on.
              EXPECT_FALSE (p.isSlotBaselineValid (0));
          } },
        { "active BASELINE_B of 18 values",
          [] (auto& root) { setText (*metaOf (root).getChildByName ("BASELINE_B"), eighteenValues); },
          [] (auto& p)
          {
              EXPECT_TRUE (p.isSlotBaselineValid (1));
              EXPECT_EQ (p.dirtyMaskB.load(), 0) << "captured from the restored values";
          } },
        { "inactive BASELINE_A of 18 values",
          [] (auto& root) { setText (*metaOf (root).getChildByName ("BASELINE_A"), eighteenValues); },
          [] (auto& p) { EXPECT_FALSE (p.isSlotBaselineValid (0)); } },
        { "BASELINE_A with nan and inf pieces",
          [] (auto& root)
          {
              // Still nineteen pieces, so the count passes and only the two non-finite pieces are
              // replaced.
              setText (*metaOf (root).getChildByName ("BASELINE_A"),
                       "nan,inf" + juce::String::repeatedString (",0.5", 17));
          },
          [] (auto& p)
          {
              std::vector<float> baseline;
              p.getSlotBaseline (0, baseline);
              EXPECT_TRUE (p.isSlotBaselineValid (0));
              EXPECT_EQ (baseline[0], 0.0f) << "a piece that is not a number reads as 0";
              EXPECT_EQ (baseline[1], 0.0f);
              EXPECT_EQ (baseline[2], 0.5f);
          } },
        { "dirtyMaskA of letters", [] (auto& root) { metaOf (root).setAttribute ("dirtyMaskA", "abc"); },
          [] (auto& p) { EXPECT_EQ (p.dirtyMaskA.load(), 0); } },
        { "dirtyMaskA of digits then letters", [] (auto& root) { metaOf (root).setAttribute ("dirtyMaskA", "12xyz"); },
          [] (auto& p) { EXPECT_EQ (p.dirtyMaskA.load(), 12); } },
        { "dirtyMaskA with space and sign", [] (auto& root) { metaOf (root).setAttribute ("dirtyMaskA", "  +7"); },
          [] (auto& p) { EXPECT_EQ (p.dirtyMaskA.load(), 7); } },
        { "dirtyMaskA missing", [] (auto& root) { metaOf (root).removeAttribute ("dirtyMaskA"); },
          [] (auto& p) { EXPECT_EQ (p.dirtyMaskA.load(), 0); } },
        { "slotBPath present but empty", [] (auto& root) { metaOf (root).setAttribute ("slotBPath", ""); },
          [] (auto& p) { EXPECT_EQ (p.getSlotPresetKey (1), ""); } },
        { "slotAPath missing", [] (auto& root) { metaOf (root).removeAttribute ("slotAPath"); },
          [] (auto& p) { EXPECT_EQ (p.getSlotPresetKey (0), "Factory/Default"); } },
        { "globalBypassOn missing", [] (auto& root) { root.removeAttribute ("globalBypassOn"); },
          [] (auto& p) { EXPECT_EQ (realValue (p, "bypassOn"), 0.0f); } },
        { "uiShortcutsEnabled missing", [] (auto& root) { root.removeAttribute ("uiShortcutsEnabled"); },
          [] (auto& p) { EXPECT_TRUE (p.uiShortcutsEnabled.load()); } },
        { "STATE_A missing", [] (auto& root) { root.removeChildElement (root.getChildByName ("STATE_A"), true); },
          [] (auto& p) { EXPECT_EQ (valueInBlock (storedBlock (p, 0), "outputGain"), -9.0) << "A keeps its block"; } },
        { "STATE_A without a byte count", [] (auto& root) { setText (*root.getChildByName ("STATE_A"), "garbage"); },
          [] (auto& p) { EXPECT_EQ (valueInBlock (storedBlock (p, 0), "outputGain"), -9.0); } },
        { "STATE_A with a negative byte count",
          [] (auto& root) { setText (*root.getChildByName ("STATE_A"), "-5.AbCd"); },
          [] (auto& p) { EXPECT_EQ (valueInBlock (storedBlock (p, 0), "outputGain"), -9.0); } },
        { "STATE_A with a byte count far beyond its text",
          [] (auto& root) { setText (*root.getChildByName ("STATE_A"), "2000000000.AbCd"); },
          [] (auto& p) { EXPECT_EQ (valueInBlock (storedBlock (p, 0), "outputGain"), -9.0); } },
        { "isStateA missing", [] (auto& root) { root.removeAttribute ("isStateA"); },
          [] (auto& p)
          {
              // Without isStateA, A is taken as active, so A's values go live and A's mask is
              // rebuilt to fetMix's bit alone.
              EXPECT_TRUE (p.isStateA.load());
              EXPECT_EQ (realValue (p, "inputGain"), 6.0f);
              EXPECT_EQ (p.dirtyMaskA.load(), 1 << 8);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto session = makeSessionBlob();
        c.mutate (*session);

        HalQuorvelAudioProcessor target;
        // These values differ from every session value, so the checks can tell a kept value from a
        // restored one.
        setReal (target, "outputGain", -9.0f);
        setReal (target, "bypassOn", 1.0f);
        juce::MemoryBlock ignored;
        target.getStateInformation (ignored); // A's block now holds outputGain -9

        restore (target, *session);
        c.check (target);
    }
}

TEST (HostState, BypassIsSetThroughAGestureTheHostSees)
{
    auto session = makeSessionBlob();
    // With globalBypassOn missing, the restore has to move bypass from 1 to its default of 0.
    session->removeAttribute ("globalBypassOn");

    HalQuorvelAudioProcessor target;
    setReal (target, "bypassOn", 1.0f);
    GestureCounter counter;
    // A listener on the parameter itself sees what a host sees: the change wrapped in one begin
    // and one end gesture.
    StateTest::parameter (target, "bypassOn").addListener (&counter);

    restore (target, *session);

    EXPECT_EQ (realValue (target, "bypassOn"), 0.0f);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
    StateTest::parameter (target, "bypassOn").removeListener (&counter);
}

TEST (HostState, ActiveMaskIsRebuiltAndTheInactiveOneKept)
{
    auto session = makeSessionBlob();
    // 0x7ffff sets all nineteen bits. The active B's mask is recomputed from its values and
    // baseline, which leaves only tapeMix's bit, while the inactive A's 0x15 is kept as stored.
    metaOf (*session).setAttribute ("dirtyMaskB", 0x7ffff);
    metaOf (*session).setAttribute ("dirtyMaskA", 0x15);

    HalQuorvelAudioProcessor target;
    restore (target, *session);

    EXPECT_EQ (target.dirtyMaskB.load(), 1 << 7);
    EXPECT_EQ (target.dirtyMaskA.load(), 0x15);
}

TEST (HostState, RestoredSlotsSurviveTheFirstPrepare)
{
    for (const auto activeIsA : { false, true })
    {
        SCOPED_TRACE (activeIsA ? "A active" : "B active");
        auto session = makeSessionBlob();
        session->setAttribute ("isStateA", activeIsA ? 1 : 0);

        HalQuorvelAudioProcessor target;
        restore (target, *session);
        // Set after the restore but before the first prepare, so a prepare that reseeded the
        // inactive slot from live values would carry 55 into it.
        setReal (target, "globalMix", 55.0f);
        target.prepareToPlay (48000.0, 256);

        if (activeIsA)
            target.selectSlotB();
        else
            target.selectSlotA();

        // The other slot comes back exactly as the project stored it, not as the live values.
        EXPECT_EQ (realValue (target, "globalMix"), 100.0f);
        // In the session blob inputGain 6 belongs to A and tapeMix 35 belongs to B.
        EXPECT_EQ (realValue (target, "inputGain"), activeIsA ? 0.0f : 6.0f);
        EXPECT_EQ (realValue (target, "tapeMix"), activeIsA ? 35.0f : 0.0f);
    }
}

TEST (HostState, ForeignDataDoesNotPreventSeeding)
{
    HalQuorvelAudioProcessor target;
    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SomethingElse"), foreign);
    // A blob with another root is ignored, and ignoring it must not count as a restore.
    target.setStateInformation (foreign.getData(), (int) foreign.getSize());

    setReal (target, "depthGain", 3.0f);
    target.prepareToPlay (48000.0, 256);

    // Slot 1, B, is inactive and was seeded from the live values at prepare, so it holds depthGain
    // 3.
    EXPECT_EQ (valueInBlock (storedBlock (target, 1), "depthGain"), 3.0);
}
