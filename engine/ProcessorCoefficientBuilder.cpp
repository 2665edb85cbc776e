// The processor's coefficient builder: requests from the audio thread, the builder thread that
// designs the sets, and the hand-over of finished bundles to the filter banks.

#include "engine/HalQuorvelAudioProcessor.h"
#include "engine/dsp/ControlFunctions.h"

HalQuorvelAudioProcessor::CoeffBuilderThread::CoeffBuilderThread (HalQuorvelAudioProcessor& processorToBuildFor) :
    juce::Thread ("QuorvelCoeffBuilder"), processor (processorToBuildFor)
{
}

void HalQuorvelAudioProcessor::CoeffBuilderThread::run()
{
    while (!threadShouldExit())
    {
        // A time-out just means another look at the flag.
        processor.builderWakeEvent.wait (1000);

        if (threadShouldExit())
            break;

        if (processor.rebuildRequested.exchange (false))
            processor.buildCoefficientBundle();
    }
}

void HalQuorvelAudioProcessor::updateCoefficientInputs (float sampleRate, float tapeDrive, float tapeMix, float tubeMix,
                                                        float punchMix, float warmthAmount) noexcept
{
    // Compared with the last request rather than the last block, so a slow glide still asks
    // for a new design every 0.001.
    const auto& last = lastRequestedInputs;
    constexpr auto amountTolerance = 0.001f;

    const auto changed = differsBeyond (sampleRate, last.sampleRate, 0.000001f) ||
                         differsBeyond (tapeDrive, last.tapeDrive, amountTolerance) ||
                         differsBeyond (tapeMix, last.tapeMix, amountTolerance) ||
                         differsBeyond (tubeMix, last.tubeMix, amountTolerance) ||
                         differsBeyond (punchMix, last.punchMix, amountTolerance) ||
                         differsBeyond (warmthAmount, last.warmthAmount, amountTolerance);

    if (!changed)
        return;

    lastRequestedInputs = {sampleRate, tapeDrive, tapeMix, tubeMix, punchMix, warmthAmount};
    requestCoefficientRebuild (sampleRate, tapeDrive, tapeMix, tubeMix, punchMix, warmthAmount);
}

void HalQuorvelAudioProcessor::requestCoefficientRebuild (float sampleRate, float tapeDrive, float tapeMix,
                                                          float tubeMix, float punchMix, float warmthAmount) noexcept
{
    {
        const juce::SpinLock::ScopedLockType lock (coefficientInputLock);
        coefficientInputs = {sampleRate, tapeDrive, tapeMix, tubeMix, punchMix, warmthAmount};
    }

    // Set after the inputs are written and cleared by the builder before it copies them, so a
    // request is never lost: at worst it is built twice.
    rebuildRequested.store (true);
    builderWakeEvent.signal();
}

void HalQuorvelAudioProcessor::buildCoefficientBundle()
{
    CoefficientInputs inputs;

    {
        const juce::SpinLock::ScopedLockType lock (coefficientInputLock);
        inputs = coefficientInputs;
    }

    publishCoefficientBundle (makeCoeffBundle (inputs));
}

void HalQuorvelAudioProcessor::publishCoefficientBundle (std::shared_ptr<CoeffBundle> bundle)
{
    std::atomic_store (&coefficientBundle, std::move (bundle));
}

void HalQuorvelAudioProcessor::applyPendingCoefficients() noexcept
{
    const auto bundle = std::atomic_exchange (&coefficientBundle, std::shared_ptr<CoeffBundle>());

    if (bundle == nullptr)
        return;

    assignBankCoefficients (punchPeak, bundle->punchPeakCoeffs);
    assignBankCoefficients (tubePeak, bundle->tubePeakCoeffs);
    assignBankCoefficients (tapeLowPeak, bundle->tapeLowPeakCoeffs);
    assignBankCoefficients (tapePreEmphasis, bundle->tapePreEmphasisCoeffs);
    assignBankCoefficients (tapeDeEmphasis, bundle->tapeDeEmphasisCoeffs);
    assignBankCoefficients (tapeHighPass, bundle->tapeHighPassCoeffs);
    assignBankCoefficients (tapeShelf4k, bundle->tapeShelf4kCoeffs);
    assignBankCoefficients (tapeShelf10k, bundle->tapeShelf10kCoeffs);
    assignBankCoefficients (tapeMidPeak, bundle->tapeMidPeakCoeffs);
    assignBankCoefficients (warmthHighPeak, bundle->warmthHighPeakCoeffs);
    assignBankCoefficients (warmthLowPeak, bundle->warmthLowPeakCoeffs);
}
