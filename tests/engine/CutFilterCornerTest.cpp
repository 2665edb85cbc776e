#include "engine/render/CutFilterCorner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
template <typename Filter>
Filter makeFilter (juce::dsp::StateVariableTPTFilterType type)
{
    Filter filter;
    filter.prepare ({48000.0, 512, 1});
    filter.setType (type);
    filter.setResonance (1.2f);
    filter.setCutoffFrequency (10.0f);
    return filter;
}
} // namespace

// The renderer sets the corner and resonance of each cut filter on every sample; skipping the
// recomputation while they stand still must leave the output identical to the last bit.
TEST (CutFilterCorner, SkippingUnchangedCornersGivesBitIdenticalOutput)
{
    for (const auto type :
         {juce::dsp::StateVariableTPTFilterType::highpass, juce::dsp::StateVariableTPTFilterType::lowpass})
    {
        // JUCE's own filter, set on every sample, against ours set only on a change.
        auto everySample = makeFilter<juce::dsp::StateVariableTPTFilter<float>> (type);
        auto onChange = makeFilter<CutFilter> (type);
        juce::Random random (7);

        for (int i = 0; i < 20000; ++i)
        {
            // Glides, plateaus, a resonance step and a return to an earlier corner.
            const auto corner = i < 4800    ? 10.0f + 90.0f * (float) (i + 1) / 4800.0f
                                : i < 9000  ? 100.0f
                                : i < 12000 ? 100.0f + (float) (i - 9000) * 3.0f
                                            : 100.0f;
            const auto q = i < 15000 ? 1.2f : (i < 15500 ? 1.2f - 0.493f * (float) (i - 15000) / 500.0f : 0.707f);
            const auto x = random.nextFloat() * 2.0f - 1.0f;

            everySample.setResonance (q);
            everySample.setCutoffFrequency (corner);
            CutFilterCorner::set (onChange, corner, q);

            const auto expected = everySample.processSample (0, x);
            const auto actual = onChange.processSample (0, x);
            ASSERT_EQ (std::memcmp (&expected, &actual, sizeof (float)), 0) << "sample " << i;
        }
    }
}

TEST (CutFilterCorner, LimitsTheCornerToTenHertzAndTheHighestCorner)
{
    EXPECT_EQ (CutFilterCorner::limit (3.0f, 23520.0f), 10.0f);
    EXPECT_EQ (CutFilterCorner::limit (1000.0f, 23520.0f), 1000.0f);
    EXPECT_EQ (CutFilterCorner::limit (20000.0f, 15680.0f), 15680.0f);
}
