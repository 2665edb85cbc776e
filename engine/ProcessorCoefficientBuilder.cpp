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

        // Bundles the audio thread has finished with, and the sets they carried out of the
        // filters, are freed here rather than on the audio thread.
        processor.coefficientBundle.collectReturned();

        if (processor.rebuildRequested.exchange (false))
            processor.buildCoefficientBundle();
    }
}

void HalQuorvelAudioProcessor::updateCoefficientInputs (const CoefficientInputs& inputs) noexcept
{
    // Compared with the last request rather than the last block, so a slow glide still asks
    // for a new design every 0.001.
    const auto& last = lastRequestedInputs;
    constexpr auto amountTolerance = 0.001f;

    const auto changed = differsBeyond (inputs.sampleRate, last.sampleRate, 0.000001f) ||
                         differsBeyond (inputs.tapeDrive, last.tapeDrive, amountTolerance) ||
                         differsBeyond (inputs.tapeMix, last.tapeMix, amountTolerance) ||
                         differsBeyond (inputs.tubeMix, last.tubeMix, amountTolerance) ||
                         differsBeyond (inputs.punchMix, last.punchMix, amountTolerance) ||
                         differsBeyond (inputs.warmthAmount, last.warmthAmount, amountTolerance);

    if (!changed)
        return;

    lastRequestedInputs = inputs;
    requestCoefficientRebuild (inputs);
}

void HalQuorvelAudioProcessor::requestCoefficientRebuild (const CoefficientInputs& inputs) noexcept
{
    ++lastRequestSerial;

    {
        const juce::SpinLock::ScopedLockType lock (coefficientInputLock);
        coefficientInputs = inputs;
        coefficientInputSerial = lastRequestSerial;
    }

    // Set after the inputs are written and cleared by the builder before it copies them, so a
    // request is never lost: at worst it is built twice.
    rebuildRequested.store (true);
    builderWakeEvent.signal();
}

void HalQuorvelAudioProcessor::buildCoefficientBundle()
{
    CoefficientInputs inputs;
    std::uint64_t serial = 0;

    {
        const juce::SpinLock::ScopedLockType lock (coefficientInputLock);
        inputs = coefficientInputs;
        serial = coefficientInputSerial;
    }

    publishCoefficientBundle (makeCoeffBundle (inputs), serial);
}

void HalQuorvelAudioProcessor::publishCoefficientBundle (std::shared_ptr<CoeffBundle> bundle,
                                                         std::uint64_t requestSerial)
{
    coefficientBundle.publish (std::move (bundle), requestSerial);
}

void HalQuorvelAudioProcessor::publishCoefficientBundle (std::shared_ptr<CoeffBundle> bundle)
{
    std::uint64_t serial = 0;

    {
        const juce::SpinLock::ScopedLockType lock (coefficientInputLock);
        serial = coefficientInputSerial;
    }

    publishCoefficientBundle (std::move (bundle), serial);
}

void HalQuorvelAudioProcessor::applyPendingCoefficients()
{
    const auto offline = isNonRealtime();

    if (auto* delivery = coefficientBundle.take())
    {
        // Offline only the answer to the latest request is wanted (an older one would be replaced
        // below anyway). In real time every bundle asked for since the latest preparation is
        // newer than what the banks hold; one asked for before it belongs to the old sample rate.
        const auto serial = delivery->requestSerial;
        const auto usable = offline ? serial == lastRequestSerial : serial >= preparationRequestSerial;

        if (usable)
        {
            assignBundleToBanks (*delivery->bundle, delivery);
            appliedRequestSerial = serial;
        }

        coefficientBundle.giveBack (delivery);
    }

    // Rendering offline, a block must find the bundle the previous block asked for, however busy
    // the builder is: designed here, the same sets reach the same block on every render, as with
    // a builder that answers at once. Offline, allocating and freeing here is harmless.
    if (offline && appliedRequestSerial != lastRequestSerial)
    {
        assignBundleToBanks (*makeCoeffBundle (lastRequestedInputs), nullptr);
        appliedRequestSerial = lastRequestSerial;
    }
}

void HalQuorvelAudioProcessor::assignBundleToBanks (const CoeffBundle& bundle,
                                                    CoeffBundleMailbox::Delivery* parkReplacedSetsIn) noexcept
{
    IIRFilterBank* const banks[] = { &punchPeak,    &tubePeak,      &tapeLowPeak,   &tapePreEmphasis,
                                     &tapeDeEmphasis, &tapeHighPass, &tapeShelf4k,  &tapeShelf10k,
                                     &tapeMidPeak,  &warmthHighPeak, &warmthLowPeak };
    const CoefficientSet* const sets[] = { &bundle.punchPeakCoeffs,    &bundle.tubePeakCoeffs,
                                           &bundle.tapeLowPeakCoeffs,  &bundle.tapePreEmphasisCoeffs,
                                           &bundle.tapeDeEmphasisCoeffs, &bundle.tapeHighPassCoeffs,
                                           &bundle.tapeShelf4kCoeffs,  &bundle.tapeShelf10kCoeffs,
                                           &bundle.tapeMidPeakCoeffs,  &bundle.warmthHighPeakCoeffs,
                                           &bundle.warmthLowPeakCoeffs };
    static_assert (std::size (banks) == CoeffBundleMailbox::numBanks);

    for (size_t i = 0; i < std::size (banks); ++i)
    {
        auto& bank = *banks[i];

        // The delivery keeps the outgoing sets alive, so that the filters dropping them never
        // free them here; the builder frees them with the delivery.
        if (parkReplacedSetsIn != nullptr)
        {
            const auto numFilters = juce::jmin (bank.size(), (size_t) CoeffBundleMailbox::maxChannels);

            for (size_t c = 0; c < numFilters; ++c)
                parkReplacedSetsIn->replacedSets[i][c] = bank[c].coefficients;
        }

        assignBankCoefficients (bank, *sets[i]);
    }
}
