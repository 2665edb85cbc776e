/*
 * Tests the mailbox that carries coefficient bundles from the builder to the filters. Publishing
 * twice leaves only the newest bundle waiting. take hands that bundle out. giveBack and then
 * collectReturned decide when the bundle, and any sets parked in its delivery, are finally
 * released.
 */
#include "engine/CoeffBundleMailbox.h"

#include <gtest/gtest.h>

namespace
{
std::shared_ptr<CoeffBundle> bundleWithPunchSet (const CoefficientSet& set)
{
    auto bundle = std::make_shared<CoeffBundle>();
    bundle->punchPeakCoeffs = set;
    return bundle;
}

// A pass-through biquad, with b0 and a0 at 1 and every other coefficient 0; the tests only watch
// its reference count.
CoefficientSet makeSet() { return new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f); }
} // namespace

TEST (CoeffBundleMailbox, TakingHandsOverTheNewestAndNothingIsFreedUntilTheBuilderCollects)
{
    CoeffBundleMailbox mailbox;
    EXPECT_EQ (mailbox.take(), nullptr);

    auto older = bundleWithPunchSet (makeSet());
    auto newer = bundleWithPunchSet (makeSet());
    const std::weak_ptr<CoeffBundle> olderWatch = older, newerWatch = newer;

    mailbox.publish (std::move (older));
    mailbox.publish (std::move (newer));
    EXPECT_TRUE (olderWatch.expired()); // dropped by the builder, never taken

    auto* delivery = mailbox.take();
    ASSERT_NE (delivery, nullptr);
    EXPECT_EQ (delivery->bundle, newerWatch.lock());
    EXPECT_FALSE (mailbox.hasWaitingBundle());

    // A set the filters drop is parked in the delivery and outlives the pick-up.
    const CoefficientSet outgoing = makeSet();
    delivery->replacedSets[0][0] = outgoing;
    mailbox.giveBack (delivery);
    // Two holders: the local outgoing and the delivery's parked slot.
    EXPECT_EQ (outgoing->getReferenceCount(), 2);
    EXPECT_FALSE (newerWatch.expired());

    mailbox.collectReturned();
    // Collecting drops the parked reference and the bundle at once, leaving only the local one.
    EXPECT_EQ (outgoing->getReferenceCount(), 1);
    EXPECT_TRUE (newerWatch.expired());
}
