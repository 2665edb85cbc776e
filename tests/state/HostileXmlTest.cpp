#include "PresetStoreFixture.h"
#include "StateTestHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using namespace StateTest;

// Hostile XML from a shared preset file, a host project or a slot block inside it: text nested
// deeper than JUCE's recursive parser can go, a processing instruction that sends JUCE's parser
// round in circles, and broken UTF-8 or a cut character reference that makes it read past the end
// of its input. Each must be
// refused before it is parsed, with the live state unchanged.
namespace
{
/** Host threads can be small; 2,000 levels already overflowed a stack of this size. */
constexpr size_t hostThreadStackBytes = 512 * 1024;

struct HostileText
{
    const char* label;
    std::string (*make) (const std::string& root);
};

std::string nestedTwoThousandDeep (const std::string& root)
{
    std::string text = "<" + root + ">";

    for (int i = 0; i < 2000; ++i)
        text += "<a>";

    for (int i = 0; i < 2000; ++i)
        text += "</a>";

    return text + "</" + root + ">";
}

std::string processingInstructionBeforeText (const std::string& root) { return "<" + root + "><?x?>b</" + root + ">"; }

std::string brokenUtf8LeadByteAtTheEnd (const std::string& root) { return "<" + root + ">\xff"; }

std::string hexReferenceAtTheEnd (const std::string& root) { return "<" + root + ">&#x"; }

std::string hexReferenceWithEightDigitsAtTheEnd (const std::string& root) { return "<" + root + ">&#x0010ffff"; }

void PrintTo (const HostileText& hostile, std::ostream* os) { *os << hostile.label; }

const HostileText hostileTexts[] = {
    {"nested 2,000 deep", nestedTwoThousandDeep},
    {"processing instruction followed by text", processingInstructionBeforeText},
    {"0xFF lead byte as the last byte", brokenUtf8LeadByteAtTheEnd},
    {"'&#x' as the last bytes", hexReferenceAtTheEnd},
    {"'&#x' and eight hex digits as the last bytes", hexReferenceWithEightDigitsAtTheEnd},
};

/** JUCE's binary XML envelope around the text, without the zero byte JUCE adds, so that the
    text's last byte is the envelope's last byte. */
std::string envelope (const std::string& text)
{
    std::string bytes (8, '\0');
    const juce::uint32 header[] = {juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356),
                                   juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.size())};
    std::memcpy (bytes.data(), header, sizeof (header));
    return bytes + text;
}

/** Bytes that end exactly where an unreadable page begins, so reading one byte past them
    crashes instead of going unnoticed. */
class BytesBeforeAGuardPage
{
public:
    explicit BytesBeforeAGuardPage (const std::string& bytes)
    {
        const auto page = (size_t)::sysconf (_SC_PAGESIZE);
        const auto dataPages = (bytes.size() + page - 1) / page + 1;
        mappedBytes = (dataPages + 1) * page;
        mapping = ::mmap (nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ::mprotect (static_cast<char*> (mapping) + dataPages * page, page, PROT_NONE);
        auto* start = static_cast<char*> (mapping) + dataPages * page - bytes.size();
        std::memcpy (start, bytes.data(), bytes.size());
        data = start;
        size = (int) bytes.size();
    }

    ~BytesBeforeAGuardPage() { ::munmap (mapping, mappedBytes); }

    const char* data = nullptr;
    int size = 0;

private:
    void* mapping = nullptr;
    size_t mappedBytes = 0;
};

/** Runs the work on a thread with a host-sized stack. Work that has not finished after a
    generous minute is a hang: the test program then stops, failing, since the stuck thread
    cannot be taken back. */
void runOnHostThread (const char* label, std::function<void()> work)
{
    struct HostThread : juce::Thread
    {
        explicit HostThread (std::function<void()> w) : juce::Thread ("host", hostThreadStackBytes), job (std::move (w))
        {
        }

        void run() override
        {
            job();
            finished.signal();
        }

        std::function<void()> job;
        juce::WaitableEvent finished;
    };

    auto thread = std::make_unique<HostThread> (std::move (work));
    thread->startThread();

    if (!thread->finished.wait (60000))
    {
        std::fprintf (stderr, "%s: still parsing after a minute; the parser is stuck\n", label);
        std::fflush (stderr);
        std::_Exit (1);
    }

    thread->stopThread (1000);
}

juce::MemoryBlock saveState (HalQuorvelAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}
} // namespace

class HostilePresetFile : public PresetStoreFixture, public ::testing::WithParamInterface<HostileText>
{
};

class HostileHostState : public ::testing::TestWithParam<HostileText>
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 256);
        setReal (processor, "inputGain", 2.0f);
    }

    HalQuorvelAudioProcessor processor;
};

TEST_P (HostilePresetFile, IsRefusedBeforeParsing)
{
    const auto& hostile = GetParam();
    const auto file = store().userFolder.getChildFile ("Hostile.hal");
    const auto text = hostile.make ("QuorvelParamsV2");
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
    setReal ("inputGain", 2.0f);
    const auto before = saveState (processor);

    runOnHostThread (hostile.label, [&] { store().loadPresetFile (file); });

    EXPECT_EQ (saveState (processor), before);
}

TEST_P (HostileHostState, BlobIsRefusedBeforeParsing)
{
    const auto& hostile = GetParam();
    const BytesBeforeAGuardPage blob (envelope (hostile.make ("QuorvelState")));
    const auto before = saveState (processor);

    runOnHostThread (hostile.label, [&] { processor.setStateInformation (blob.data, blob.size); });

    EXPECT_EQ (saveState (processor), before);
}

TEST_P (HostileHostState, SlotBlockInsideABlobIsNeverApplied)
{
    const auto& hostile = GetParam();
    const auto inner = envelope (hostile.make ("QuorvelParamsV2"));

    juce::XmlElement root ("QuorvelState");
    root.setAttribute ("isStateA", 1);
    root.createNewChildElement ("STATE_A")->addTextElement (
        juce::MemoryBlock (inner.data(), inner.size()).toBase64Encoding());
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (root, blob);

    runOnHostThread (hostile.label, [&] { processor.setStateInformation (blob.getData(), (int) blob.getSize()); });

    EXPECT_FLOAT_EQ (realValue (processor, "inputGain"), 2.0f) << "the slot block is not applied";
    EXPECT_FALSE (processor.isSlotDirty (0));
}

INSTANTIATE_TEST_SUITE_P (Texts, HostilePresetFile, ::testing::ValuesIn (hostileTexts));
INSTANTIATE_TEST_SUITE_P (Texts, HostileHostState, ::testing::ValuesIn (hostileTexts));
