// The renderer's smoothed values, each described once: its smoother, its ramp time and how its
// target follows from a parameter snapshot, or from the processor's state for the few whose
// target reads something the renderer steps in every block. Preparation snaps every smoother to
// the target of the parameters it finds (seedSmoothers, ProcessorPreparation.cpp); a block's
// set-up sets the same targets from its snapshot (setSmootherTargets). A smoother seeded from
// anything else would glide in the first block after every preparation and every restart, which
// the engine's tests look for.

#include "engine/render/BlockSettings.h"

#include <iterator>

namespace
{
using P = HalQuorvelAudioProcessor;
using Parameters = BlockParameters;
namespace ID = ParameterIds;

// The character modes' trims in dB, each times its mode's weight: the saturation trim at the end
// of the saturation chain, the input trim before the input filters and the output trim beside
// the output gain. A mode not named adds 0 dB.
constexpr float quorSaturationTrimDb = 0.45f, quorterSaturationTrimDb = 0.75f;
constexpr float quorterInputTrimDb = 3.0f, cleanInputTrimDb = -9.0f;
constexpr float quorOutputTrimDb = 0.21f, quorterOutputTrimDb = -2.77f, cleanOutputTrimDb = 9.0f;

// Ramp times. Most are single-precision constants widened to double, so some ramps are a sample
// shorter than the decimal time gives (20 ms at 48 kHz is 959 samples, not 960); the filter
// switches' 40 ms and 30 ms are exact.
constexpr double gainRampSeconds = (double) 0.012f;
constexpr double lowCutCornerRampSeconds = (double) 0.1f;
constexpr double highCutCornerRampSeconds = (double) 0.025f;
constexpr double lowCutSwitchRampSeconds = 0.04;
constexpr double highCutSwitchRampSeconds = 0.03;
constexpr double mixRampSeconds = (double) 0.02f;
constexpr double bypassRampSeconds = (double) 0.03f;
constexpr double saturationTrimRampSeconds = (double) 0.03f;
constexpr double modeRampSeconds = (double) 0.023f;
constexpr double tapeRampSeconds = (double) 0.05f;
/** The coefficient builder's inputs move more slowly than the amounts they follow. */
constexpr double builderInputRampSeconds = (double) 0.09f;

float onOff (bool on) noexcept { return on ? 1.0f : 0.0f; }

float percent (const Parameters& b, ID::Index index) noexcept { return b.parameter (index) / 100.0f; }

const P::SmoothedValue<Parameters> parameterRows[] = {
    {"inputGain", &P::inputGainSmooth, gainRampSeconds,
     [] (const Parameters& b) { return decibelsToGain (b.parameter (ID::inputGainIndex)); }},
    {"outputGain", &P::outputGainSmooth, gainRampSeconds,
     [] (const Parameters& b) { return decibelsToGain (b.parameter (ID::outputGainIndex)); }},
    {"depth", &P::depthSmooth, gainRampSeconds, [] (const Parameters& b) { return b.parameter (ID::depthGainIndex); }},
    {"tone", &P::toneSmooth, gainRampSeconds, [] (const Parameters& b) { return b.parameter (ID::toneTiltIndex); }},

    {"lowCutFreq", &P::lowCutFreqSmooth, lowCutCornerRampSeconds,
     [] (const Parameters& b) { return lowCutCornerFrequency (b.lowCut); }},
    {"highCutFreq", &P::highCutFreqSmooth, highCutCornerRampSeconds,
     [] (const Parameters& b) { return highCutCornerFrequency (b.highCut); }},
    {"outputHpfFreq", &P::outputHpfFreqSmooth, lowCutCornerRampSeconds,
     [] (const Parameters& b) { return lowCutCornerFrequency (b.outputLowCut); }},
    {"outputLpfFreq", &P::outputLpfFreqSmooth, highCutCornerRampSeconds,
     [] (const Parameters& b) { return highCutCornerFrequency (b.outputHighCut); }},
    {"lowCutOn", &P::lowCutOnSmooth, lowCutSwitchRampSeconds,
     [] (const Parameters& b) { return onOff (isLowCutActive (b.lowCut)); }},
    {"highCutOn", &P::highCutOnSmooth, highCutSwitchRampSeconds,
     [] (const Parameters& b) { return onOff (isHighCutActive (b.highCut)); }},
    {"outputHpfOn", &P::outputHpfOnSmooth, lowCutSwitchRampSeconds,
     [] (const Parameters& b) { return onOff (isLowCutActive (b.outputLowCut)); }},
    {"outputLpfOn", &P::outputLpfOnSmooth, highCutSwitchRampSeconds,
     [] (const Parameters& b) { return onOff (isHighCutActive (b.outputHighCut)); }},

    {"globalMix", &P::globalMixSmooth, mixRampSeconds,
     [] (const Parameters& b) { return percent (b, ID::globalMixIndex); }},
    {"bypassGain", &P::bypassGainSmooth, bypassRampSeconds,
     [] (const Parameters& b) { return b.parameter (ID::bypassOnIndex) > 0.5f ? 0.0f : 1.0f; }},

    {"satTrim", &P::satTrimSmooth, saturationTrimRampSeconds,
     [] (const Parameters& b)
     { return quorSaturationTrimDb * b.selected.quor + quorterSaturationTrimDb * b.selected.quorter; }},
    {"quorWeight", &P::quorWeightSmooth, modeRampSeconds, [] (const Parameters& b) { return b.selected.quor; }},
    {"quorterWeight", &P::quorterWeightSmooth, modeRampSeconds,
     [] (const Parameters& b) { return b.selected.quorter; }},
    {"cleanWeight", &P::cleanWeightSmooth, modeRampSeconds, [] (const Parameters& b) { return b.selected.clean; }},
    {"inputHpfQ", &P::inputHpfQSmooth, modeRampSeconds, [] (const Parameters& b) { return inputHighPassQ (b.mode); }},
    {"inputTrim", &P::inputTrimSmooth, modeRampSeconds,
     [] (const Parameters& b)
     { return quorterInputTrimDb * b.selected.quorter + cleanInputTrimDb * b.selected.clean; }},
    {"outputTrim", &P::outputTrimSmooth, modeRampSeconds,
     [] (const Parameters& b)
     {
         return quorOutputTrimDb * b.selected.quor + quorterOutputTrimDb * b.selected.quorter +
                cleanOutputTrimDb * b.selected.clean;
     }},
    {"limiterOn", &P::limiterOnSmooth, modeRampSeconds,
     [] (const Parameters& b) { return onOff (b.clipMode != ModeIndex::clipOff); }},

    {"tubeMix", &P::tubeMixSmooth, mixRampSeconds, [] (const Parameters& b) { return b.tube; }},
    {"tapeMix", &P::tapeMixSmooth, tapeRampSeconds, [] (const Parameters& b) { return b.tape; }},
    {"fetMix", &P::fetMixSmooth, mixRampSeconds, [] (const Parameters& b) { return b.fet; }},
    {"punchMix", &P::punchMixSmooth, mixRampSeconds, [] (const Parameters& b) { return b.punch; }},
    {"quorMix", &P::quorMixSmooth, mixRampSeconds, [] (const Parameters& b) { return b.quor; }},
    {"warmthMix", &P::warmthMixSmooth, mixRampSeconds, [] (const Parameters& b) { return b.warmth; }},
    {"clarityWeight", &P::clarityWeightSmooth, mixRampSeconds,
     [] (const Parameters& b) { return onOff (b.parameter (ID::clarityOnIndex) > 0.5f); }},

    {"tapeDriveSlow", &P::tapeDriveSlow, builderInputRampSeconds,
     [] (const Parameters& b) { return tapeDriveFor (b.tape); }},
    {"tapeMixSlow", &P::tapeMixSlow, builderInputRampSeconds, [] (const Parameters& b) { return b.tape; }},
    {"tubeMixSlow", &P::tubeMixSlow, builderInputRampSeconds, [] (const Parameters& b) { return b.tube; }},
    {"punchMixSlow", &P::punchMixSlow, builderInputRampSeconds, [] (const Parameters& b) { return b.punch; }},
    {"warmthMixSlow", &P::warmthMixSlow, builderInputRampSeconds, [] (const Parameters& b) { return b.warmth; }},
};

const P::SmoothedValue<P> perBlockRows[] = {
    // What TAPE works with: its amount while its switch is on (stepTapeSwitch), else 0.
    {"effectiveTape", &P::effectiveTapeSmooth, tapeRampSeconds, [] (const P& p) { return p.tapeSwitchAmount; }},
    // Worked out by updateLimiterRelease from the clip mode and the sample rate.
    {"limiterRelease", &P::limiterReleaseSmooth, modeRampSeconds,
     [] (const P& p) { return p.limiterReleaseCoefficient; }},
};
} // namespace

const P::SmoothedValueTable<BlockParameters> P::parameterSmoothedValues{parameterRows, std::size (parameterRows)};
const P::SmoothedValueTable<P> P::perBlockSmoothedValues{perBlockRows, std::size (perBlockRows)};

void HalQuorvelAudioProcessor::setSmootherTargets (const BlockParameters& parameters, bool parametersMoved)
{
    // A smoother ignores a target it already has, so the rows that follow the parameters alone
    // are set again only when one has moved.
    if (parametersMoved)
        for (const auto& row : parameterSmoothedValues)
            (this->*row.smoother).setTargetValue (row.target (parameters));

    // These are set in every block, and in nearly every block to the target they have: a target
    // equal to the one it has is passed by before the smoother's tolerant comparison.
    for (const auto& row : perBlockSmoothedValues)
    {
        auto& smoother = this->*row.smoother;
        const auto target = row.target (*this);

        if (target != smoother.getTargetValue())
            smoother.setTargetValue (target);
    }
}
