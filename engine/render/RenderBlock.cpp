// The renderer's skeleton: set-up, then the chain in its fixed order. Each stage lives in its own
// file beside this one.
//
// Each stage runs over the whole block before the next stage starts; since no stage feeds back
// into an earlier one, this is the same as running the stages one sample at a time, and it keeps
// each stage's loop tight. Where two recursions meet with nothing between them, one loop runs
// both, so that their latencies overlap. Stages with filters run the channels side by side (see ChannelLoop.h).

#include "engine/render/BlockSettings.h"

void HalQuorvelAudioProcessor::renderBlock (juce::AudioBuffer<float>& buffer)
{
    BlockSettings block;

    if (!setUpBlock (buffer, block))
        return;

    applyCharacterPreShaper (buffer, block);

    // Where only the input filters, TAPE's detector (TAPE is out), the depth, the trims and gains
    // and the output filters have work, one loop runs them all.
    if (!(chainRunsInOneLoop (block) && processChainInOneLoop (buffer, block)))
        renderChainStageByStage (buffer, block);

    processAutoGain (buffer, block);
    processLimiter (buffer, block);
    const auto outputIsFinite = applyGlobalMixAndMeter (buffer, block);
    restartIfNotFinite (buffer, block, outputIsFinite);
}

void HalQuorvelAudioProcessor::renderChainStageByStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    if (inputStageCarriesTapeDetector (block))
    {
        // Nothing runs between the input filters and TAPE, and TAPE is out: its detector
        // listens in the input stage's own loop.
        processInputStageWithTapeDetector (buffer, block);
    }
    else
    {
        // Input stage, FET and TUBE.
        processInputStage (buffer, block);

        if (block.fetRuns)
            processFetStage (buffer, block);

        if (block.tubeRuns)
            processTubeStage (buffer, block);

        // TAPE, all channels together because its detector sums them.
        processTapeStage (buffer, block);
    }

    // PUNCH, QUOR, WARMTH, depth and the saturation trim.
    if (block.punchRuns)
        processPunchStage (buffer, block);

    if (block.quorRuns)
        for (int c = 0; c < block.numChannels; ++c)
            processQuorStage (buffer.getWritePointer (c), c, block);

    if (block.warmthRuns)
        processWarmthStage (buffer, block);

    // Depth, the saturation trim and the TAPE crosstalk; the output stage runs them in its own
    // loop when it can.
    if (!block.depthInOutputStage)
    {
        processDepthAndTrim (buffer, block);

        if (block.numChannels == 2)
            applyTapeCrosstalk (buffer, block);
    }

    // Output gain and trim, texture, output filters.
    processOutputStage (buffer, block);
}

void HalQuorvelAudioProcessor::restartIfNotFinite (juce::AudioBuffer<float>& buffer, const BlockSettings& block,
                                                   bool outputIsFinite)
{
    // The input is finite, but input loud enough can still overflow a stage, and a NaN or an
    // infinity in a filter's memory or a follower would stay there for good. In the filters it
    // shows in the output sooner or later; the automatic gain's followers are looked at
    // themselves, since the gain it then holds is finite. Either way the renderer starts again
    // from the state preparation leaves, and a block that came out non-finite is silenced.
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

    resetRenderState();
}
