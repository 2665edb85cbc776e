// The renderer's skeleton: set-up, then the chain in its fixed order. Each stage lives in its own
// file beside this one.
//
// A stage whose state is per channel runs over the whole channel block before the next stage
// starts; since no stage feeds back into an earlier one, this is the same as running the stages
// one sample at a time, and it keeps each stage's loop tight.

#include "engine/render/BlockSettings.h"

void HalQuorvelAudioProcessor::renderBlock (juce::AudioBuffer<float>& buffer)
{
    BlockSettings block;

    if (!setUpBlock (buffer, block))
        return;

    applyCharacterPreShaper (buffer, block);

    // Loop 1: input stage, FET, TUBE.
    for (int c = 0; c < block.numChannels; ++c)
    {
        auto* samples = buffer.getWritePointer (c);
        processInputStage (samples, c, block);

        if (block.fetRuns)
            processFetStage (samples, c, block);

        if (block.tubeRuns)
            processTubeStage (samples, c, block);
    }

    // Loop 2: TAPE, all channels together because its detector sums them.
    processTapeStage (buffer, block);

    // Loop 3: PUNCH, QUOR, WARMTH, depth and the saturation trim.
    for (int c = 0; c < block.numChannels; ++c)
    {
        auto* samples = buffer.getWritePointer (c);

        if (block.punchRuns)
            processPunchStage (samples, c, block);

        if (block.quorRuns)
            processQuorStage (samples, c, block);

        if (block.warmthRuns)
            processWarmthStage (samples, c, block);

        processDepthAndTrim (samples, c, block);
    }

    if (block.numChannels == 2)
        applyTapeCrosstalk (buffer, block);

    // Loop 4: output gain and trim, texture, output filters.
    for (int c = 0; c < block.numChannels; ++c)
        processOutputStage (buffer.getWritePointer (c), c, block);

    processAutoGain (buffer, block);
    processLimiter (buffer, block);
    applyGlobalMixAndMeter (buffer, block);
}
