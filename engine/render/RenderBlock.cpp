// The renderer's skeleton: set-up, the chain in its fixed order, then the automatic gain, the
// limiter and the global mix. The stages live in files beside this one; engine/README.md maps
// them.
//
// Each stage runs over the whole block before the next stage starts; since no stage feeds back
// into an earlier one, this is the same as running the stages one sample at a time, and it keeps
// each stage's loop tight. Where the stages between the input gain and the output filters are
// idle but for the filters, TAPE's detector and the depth, one loop runs them all instead
// (InputStage.cpp), to the same bits.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChainCutFilters.h"

#include <iterator>

/** One stage of the chain: what it does to a block, whether it does anything in this block, and
    whether the one-loop path can stand in for it in this block. */
struct HalQuorvelAudioProcessor::ChainStage
{
    using Process = void (HalQuorvelAudioProcessor::*) (juce::AudioBuffer<float>&, const BlockSettings&);
    using Condition = bool (*) (HalQuorvelAudioProcessor&, const BlockSettings&);

    /** What the stage is, for a reader and a debugger. */
    const char* name;
    Process process;
    /** The block's flag that says whether the stage runs; false: the stage leaves this block and
        its own state as they are, and is skipped. */
    const bool BlockSettings::*runs;
    /** Whether the one loop of processChainInOneLoop does what the stage would do in this block;
        null for a stage the loop never runs. */
    Condition inOneLoop;
};

namespace
{
using P = HalQuorvelAudioProcessor;
using Block = P::BlockSettings;
} // namespace

/** The chain from the input gain to the output filters, in the order the stages run. A stage
    added here runs in the chain stage by stage, and keeps the one loop out of every block in
    which it runs until the loop is taught to stand in for it. */
const HalQuorvelAudioProcessor::ChainStage HalQuorvelAudioProcessor::chainStages[] = {
    {"input gain, trim and filters", &P::processInputStage, &Block::runsInEveryBlock,
     [] (P& p, const Block& b) { return ChainCutFilters::input (p, b).settledForOneLoop(); }},
    {"tone", &P::processToneStage, &Block::toneRuns, nullptr},
    {"FET", &P::processFetStage, &Block::fetRuns, nullptr},
    {"TUBE", &P::processTubeStage, &Block::tubeRuns, nullptr},
    // Its detector follows the signal in every block, whether or not the stage is in.
    {"TAPE", &P::processTapeStage, &Block::runsInEveryBlock, [] (P&, const Block& b) { return b.tapeIsOut(); }},
    {"PUNCH", &P::processPunchStage, &Block::punchRuns, nullptr},
    {"QUOR", &P::processQuorStage, &Block::quorRuns, nullptr},
    {"WARMTH", &P::processWarmthStage, &Block::warmthRuns, nullptr},
    // The output stage runs these in its own loop when nothing lies between them.
    {"depth, saturation trim and crosstalk", &P::processDepthTrimAndCrosstalk, &Block::depthRunsOnItsOwn, nullptr},
    {"output gain, trim, texture and filters", &P::processOutputStage, &Block::runsInEveryBlock,
     [] (P& p, const Block& b) { return !b.textureOn && ChainCutFilters::output (p, b).settledForOneLoop(); }},
};

void HalQuorvelAudioProcessor::renderBlock (juce::AudioBuffer<float>& buffer)
{
    BlockSettings block;

    if (!setUpBlock (buffer, block))
        return;

    applyCharacterPreShaper (buffer, block);

    auto path = ChainPath::stageByStage;

    if (!stageByStageOnly && chainRunsInOneLoop (block))
        path = processChainInOneLoop (buffer, block);

    if (path == ChainPath::stageByStage || path == ChainPath::oneLoopFellBack)
        renderChainStageByStage (buffer, block);

    ++chainPathCounts[(size_t) path];

    processAutoGain (buffer, block);
    processLimiter (buffer, block);
    const auto outputIsFinite = applyGlobalMixAndMeter (buffer, block);
    restartIfNotFinite (buffer, block, outputIsFinite);
}

bool HalQuorvelAudioProcessor::chainRunsInOneLoop (const BlockSettings& block)
{
    // The stages the loop never runs first: most blocks that cannot take it show it there.
    for (const auto& stage : chainStages)
        if (block.*stage.runs && stage.inOneLoop == nullptr)
            return false;

    for (const auto& stage : chainStages)
        if (block.*stage.runs && stage.inOneLoop != nullptr && !stage.inOneLoop (*this, block))
            return false;

    return true;
}

void HalQuorvelAudioProcessor::renderChainStageByStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    for (const auto& stage : chainStages)
        if (block.*stage.runs)
            (this->*stage.process) (buffer, block);
}

const char* HalQuorvelAudioProcessor::chainPathName (ChainPath path) noexcept
{
    static constexpr const char* names[] = {"stage by stage", "one loop, detector inside", "one loop, side by side",
                                            "one loop, fell back to stage by stage"};
    static_assert (std::size (names) == (size_t) ChainPath::numChainPaths);
    return (size_t) path < std::size (names) ? names[(size_t) path] : "?";
}

void HalQuorvelAudioProcessor::restartIfNotFinite (juce::AudioBuffer<float>& buffer, const BlockSettings& block,
                                                   bool outputIsFinite)
{
    // The input is finite, but input loud enough can still overflow a stage, and a NaN or an
    // infinity in a filter's memory or a follower would stay there for good. In the filters it
    // shows in the output sooner or later; the automatic gain's followers are looked at
    // themselves, since the gain it then holds is finite. Either way the renderer starts again
    // from the state preparation leaves for this block's parameters, and a block that came out
    // non-finite is silenced.
    if (outputIsFinite && autoGainState.isFinite())
        return;

    if (!outputIsFinite)
    {
        for (int c = 0; c < block.numChannels; ++c)
        {
            buffer.clear (c, 0, block.numSamples);
            outputPeakDb[(size_t) c].store (silentLevelDb);
        }
    }

    resetRenderState (block);
}
