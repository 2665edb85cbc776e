/*
 * Sends each foreign tree in the table through four ways outside state reaches the parameters: a
 * user preset file, the active slot of a host blob, the inactive slot followed by a switch to it,
 * and slot contents pasted in. Each run starts with inputGain at 2 and must end at the listed
 * value. It must also pass StateInputChecks and keep that value through a save and a reopen in a
 * fresh processor.
 */
#include "PresetStoreFixture.h"
#include "StateTestHelpers.h"
#include "fuzz/StateInputChecks.h"

#include <functional>

using namespace StateTest;

// The parameters take their values from every direct child of the state tree whose "id" names
// one of them, whatever its type. A preset file, the slot blocks of a host blob and a pasted
// state all come from outside: whatever they hold, only PARAM values may reach the parameters,
// and those only finite and inside the parameter's range.
namespace
{
struct ForeignChildren
{
    const char* label;
    const char* children;
    float expectedInputGain;
};

// Trees that carry no usable inputGain PARAM expect this default rather than the 2 set in SetUp,
// so a loaded tree that omits a parameter puts it back at its default.
constexpr float inputGainDefault = 0.0f;

const ForeignChildren foreignChildren[] = {
    {"another element with a NaN value", "<X id=\"inputGain\" value=\"nan\"/>", inputGainDefault},
    {"another element with an exponent too long to read", "<X id=\"inputGain\" value=\"1e9999999999\"/>",
     inputGainDefault},
    {"another element with a plain value", "<X id=\"inputGain\" value=\"7\"/>", inputGainDefault},
    {"another element before the PARAM", "<X id=\"inputGain\" value=\"7\"/><PARAM id=\"inputGain\" value=\"3\"/>",
     3.0f},
    {"a PARAM far above the range", "<PARAM id=\"inputGain\" value=\"1e30\"/>", 24.0f},
    {"a PARAM below the range", "<PARAM id=\"inputGain\" value=\"-100\"/>", -24.0f},
    {"a PARAM of no parameter and one without an ID",
     "<PARAM id=\"unknown\" value=\"1\"/><PARAM value=\"1\"/><PARAM id=\"inputGain\" value=\"5\"/>", 5.0f},
};

void PrintTo (const ForeignChildren& c, std::ostream* os) { *os << c.label; }

juce::String treeText (const ForeignChildren& c)
{
    return juce::String ("<QuorvelParamsV2 filterOffSentinelsVersion=\"1\">") + c.children + "</QuorvelParamsV2>";
}

juce::MemoryBlock slotBlock (const ForeignChildren& c)
{
    juce::MemoryBlock block;
    const auto xml = juce::parseXML (treeText (c));
    jassert (xml != nullptr);
    // The block is the tree in binary XML form, ready to become base64 text in a blob or the
    // contents of a pasted slot.
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

void restoreBlobWithSlot (HalQuorvelAudioProcessor& processor, const char* slotTag, const juce::MemoryBlock& block)
{
    // A minimal blob: only isStateA, set so that A is active, and the one slot child, with no
    // PRESET_META and no second slot, which the restore has to tolerate.
    juce::XmlElement root ("QuorvelState");
    root.setAttribute ("isStateA", 1);
    root.createNewChildElement (slotTag)->addTextElement (block.toBase64Encoding());
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (root, blob);
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}

class ForeignStateChildren : public PresetStoreFixture, public ::testing::WithParamInterface<ForeignChildren>
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 256);
        // 2 differs from the default and from every expected value, so a load that changes nothing
        // is caught.
        setReal ("inputGain", 2.0f);
    }

    void expectOnlyParameterValuesApplied()
    {
        EXPECT_FLOAT_EQ (getReal ("inputGain"), GetParam().expectedInputGain);
        // An empty string means every check passed.
        EXPECT_EQ (StateInputChecks::checkParametersAndSlots (processor), "");

        // The next save writes the values the parameters hold, and they read back the same.
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        HalQuorvelAudioProcessor reopened;
        reopened.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_FLOAT_EQ (realValue (reopened, "inputGain"), GetParam().expectedInputGain);
    }
};
} // namespace

TEST_P (ForeignStateChildren, PresetFile)
{
    const auto file = store().userFolder.getChildFile ("Foreign.hal");
    writeText (file, treeText (GetParam()));

    store().loadPresetFile (file);

    expectOnlyParameterValuesApplied();
}

TEST_P (ForeignStateChildren, HostBlobActiveSlot)
{
    restoreBlobWithSlot (processor, "STATE_A", slotBlock (GetParam()));
    expectOnlyParameterValuesApplied();
}

TEST_P (ForeignStateChildren, HostBlobOtherSlotThenSwitch)
{
    // B is stored while A stays active, so B's tree reaches the parameters only at the switch.
    restoreBlobWithSlot (processor, "STATE_B", slotBlock (GetParam()));
    processor.selectSlotB();
    expectOnlyParameterValuesApplied();
}

TEST_P (ForeignStateChildren, PastedSlotState)
{
    HalQuorvelAudioProcessor::SlotContents contents;
    contents.block = slotBlock (GetParam());
    contents.presetKey = "User/Pasted";

    // Asserted because if the contents were refused, the checks that follow would test nothing.
    ASSERT_TRUE (processor.setSlotContents (0, contents));

    expectOnlyParameterValuesApplied();
}

INSTANTIATE_TEST_SUITE_P (Trees, ForeignStateChildren, ::testing::ValuesIn (foreignChildren));
