/*
 * Exercises the state tree helpers and the processor's state block paths on small ValueTrees,
 * built with makeParam and makeTree and turned into blocks with toBlock. The helpers do four jobs:
 * they migrate trees that lack a version property so that old filter OFF points become the new OFF
 * values, strip session properties and bypass params, keep the live bypass, and reset known params
 * to defaults. isValidStateBlock and applyStateBlock refuse unparsable or foreign-type blocks, and
 * applyStateBlock also migrates and fills in defaults. captureLiveState writes the same normal
 * form that normaliseSlotState gives a stored block.
 */
#include "StateTestHelpers.h"

using namespace StateTest;

namespace
{
// Has no version property, so migration runs on it. Two filters sit exactly on the old OFF points
// of 10 and 20000 Hz and two sit 0.00005 Hz from them. inputGain holds 10 without being a filter,
// and a nested GROUP checks that descendants are reached.
juce::ValueTree legacyTree()
{
    juce::ValueTree tree ("QuorvelParamsV2");
    tree.appendChild (makeParam ("lowCutFreq", 10.0), nullptr);
    tree.appendChild (makeParam ("outputHpf", 10.00005), nullptr);
    tree.appendChild (makeParam ("highCutFreq", 20000.0), nullptr);
    tree.appendChild (makeParam ("outputLpf", 19999.99995), nullptr);
    tree.appendChild (makeParam ("inputGain", 10.0), nullptr);

    juce::ValueTree nested ("GROUP");
    nested.appendChild (makeParam ("lowCutFreq", 10.0), nullptr);
    tree.appendChild (nested, nullptr);
    return tree;
}

double valueOf (const juce::ValueTree& param) { return (double) param.getProperty (StateTree::valueProperty); }
} // namespace

TEST (FilterOffMigration, RewritesLegacyOffValuesAndMarksTheTree)
{
    auto tree = legacyTree();
    ensureFilterSentinelVersion (tree);

    EXPECT_EQ ((int) tree.getProperty (StateTree::versionProperty), 1);

    // Values within 0.00005 Hz of an old OFF point are rewritten too: 10.00005 goes to 0.0 and
    // 19999.99995 to 20001.0. The non-filter inputGain keeps 10.0.
    const double expected[] = { 0.0, 0.0, 20001.0, 20001.0, 10.0 };

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (valueOf (tree.getChild (i)), expected[i]) << "child " << i;

    EXPECT_EQ (valueOf (tree.getChild (5).getChild (0)), 0.0) << "descendants are migrated too";
}

TEST (FilterOffMigration, LeavesValuesNearButNotAtTheOldOffPoints)
{
    struct Case
    {
        const char* id;
        juce::var value;
        double expected;
    };

    // Values 0.01 Hz or more from the old OFF points stay as they are. The strings "10" and
    // "20000" are read by number, so they migrate like 10.0 and 20000.0.
    const Case cases[] = {
        { "lowCutFreq", 10.01, 10.01 },  { "highCutFreq", 19999.0, 19999.0 }, { "outputHpf", 9.9, 9.9 },
        { "outputLpf", 20000.5, 20000.5 }, { "lowCutFreq", "10", 0.0 },       { "highCutFreq", "20000", 20001.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id + (" " + c.value.toString()));
        juce::ValueTree tree ("QuorvelParamsV2");
        tree.appendChild (makeParam (c.id, c.value), nullptr);
        ensureFilterSentinelVersion (tree);
        EXPECT_DOUBLE_EQ (valueOf (tree.getChild (0)), c.expected);
    }
}

TEST (FilterOffMigration, TreesThatCarryTheVersionAreNotTouched)
{
    // Any value in the version property, even "0" or an empty string, marks the tree as already
    // migrated, and that value is left unchanged.
    for (const auto& version : { juce::var ("0"), juce::var (1), juce::var ("") })
    {
        auto tree = legacyTree();
        tree.setProperty (StateTree::versionProperty, version, nullptr);
        ensureFilterSentinelVersion (tree);

        EXPECT_EQ (valueOf (tree.getChild (0)), 10.0);
        EXPECT_EQ (valueOf (tree.getChild (2)), 20000.0);
        EXPECT_EQ (tree.getProperty (StateTree::versionProperty), version);
    }

    juce::ValueTree invalid;
    // An invalid tree is accepted without effect and stays invalid.
    ensureFilterSentinelVersion (invalid);
    EXPECT_FALSE (invalid.isValid());
}

TEST (SessionProperties, StrippingRemovesMarkersAndEveryBypassParam)
{
    // Two bypassOn params check that stripping removes every copy, not just the first.
    auto tree = makeTree ({ { "bypassOn", 1.0 }, { "inputGain", 3.0 }, { "bypassOn", 0.0 } });
    tree.setProperty (StateTree::isStateAProperty, 1, nullptr);
    tree.setProperty (StateTree::presetNameProperty, "Warm Vox", nullptr);

    stripSessionProperties (tree);

    EXPECT_FALSE (tree.hasProperty (StateTree::isStateAProperty));
    EXPECT_FALSE (tree.hasProperty (StateTree::presetNameProperty));
    EXPECT_TRUE (tree.hasProperty (StateTree::versionProperty));
    EXPECT_EQ (countParams (tree, "bypassOn"), 0);
    EXPECT_EQ (countParams (tree, "inputGain"), 1);
}

TEST (SessionProperties, KeepCurrentParamMovesTheCurrentValueToTheEnd)
{
    const auto current = makeTree ({ { "inputGain", 0.0 }, { "bypassOn", 1.0 } });
    // Both incoming bypassOn params go, and the current 1.0 is appended once after inputGain,
    // leaving two children.
    auto incoming = makeTree ({ { "bypassOn", 0.0 }, { "inputGain", 5.0 }, { "bypassOn", 0.0 } });

    EXPECT_TRUE (keepCurrentParam (current, incoming, "bypassOn"));
    EXPECT_EQ (incoming.getNumChildren(), 2);
    EXPECT_EQ (incoming.getChild (1).getProperty (StateTree::idProperty).toString(), "bypassOn");
    EXPECT_EQ (valueOf (incoming.getChild (1)), 1.0);

    auto withoutCurrent = makeTree ({ { "bypassOn", 1.0 }, { "inputGain", 5.0 } });
    // Without a current bypassOn the call returns false, yet the incoming copies are still
    // removed.
    EXPECT_FALSE (keepCurrentParam (makeTree ({ { "inputGain", 0.0 } }), withoutCurrent, "bypassOn"));
    EXPECT_EQ (countParams (withoutCurrent, "bypassOn"), 0);
}

TEST (ResetToDefaults, EveryKnownParamTakesItsDefault)
{
    HalQuorvelAudioProcessor processor;
    auto tree = makeTree ({ { "inputGain", 7.0 }, { "clipMode", 2.0 }, { "highCutFreq", 500.0 },
                            { "globalMix", 20.0 }, { "mystery", 42.0 } });
    juce::ValueTree nested ("GROUP");
    nested.appendChild (makeParam ("tapeMix", 55.0), nullptr);
    tree.appendChild (nested, nullptr);

    // Known IDs take their defaults from the parameter state, nested children included: inputGain
    // 0.0, clipMode 1.0, highCutFreq 20001.0, globalMix 100.0 and tapeMix 0.0.
    resetParamValuesToDefaults (tree, processor.parameterState);

    EXPECT_EQ (valueOf (tree.getChild (0)), 0.0);
    EXPECT_EQ (valueOf (tree.getChild (1)), 1.0);
    EXPECT_EQ (valueOf (tree.getChild (2)), 20001.0);
    EXPECT_EQ (valueOf (tree.getChild (3)), 100.0);
    EXPECT_EQ (valueOf (tree.getChild (4)), 42.0) << "unknown IDs keep their value";
    EXPECT_EQ (valueOf (tree.getChild (5).getChild (0)), 0.0);
}

TEST (StateBlocks, ValidityNeedsAParsableTreeOfTheLiveType)
{
    HalQuorvelAudioProcessor processor;

    const juce::MemoryBlock garbage ("not a state block at all", 24);
    const auto foreign = toBlock (makeTree ({ { "inputGain", 1.0 } }, "SomethingElse"));
    const auto good = toBlock (makeTree ({ { "inputGain", 1.0 } }));

    // A block is valid only if it parses and has the live tree's type, so the empty block, plain
    // text and a SomethingElse tree all fail.
    EXPECT_FALSE (processor.isValidStateBlock ({}));
    EXPECT_FALSE (processor.isValidStateBlock (garbage));
    EXPECT_FALSE (processor.isValidStateBlock (foreign));
    EXPECT_TRUE (processor.isValidStateBlock (good));

    // Serialising an invalid tree returns false and empties the destination rather than leaving
    // "old" in it.
    juce::MemoryBlock destination ("old", 3);
    EXPECT_FALSE (serialiseTree ({}, destination));
    EXPECT_TRUE (destination.isEmpty());
}

TEST (StateBlocks, NormalisingRewritesAnyParsableTreeAndLeavesTheRest)
{
    // This foreign-type tree has no version, a preset name and a bypass, showing that normalising
    // accepts any parsable type and applies every step.
    auto foreignTree = makeTree ({ { "bypassOn", 1.0 }, { "highCutFreq", 20000.0 } }, "SomethingElse");
    foreignTree.removeProperty (StateTree::versionProperty, nullptr);
    foreignTree.setProperty (StateTree::presetNameProperty, "x", nullptr);
    auto block = toBlock (foreignTree);

    normaliseSlotState (block);
    const auto normal = StateTree::parseBlock (block);

    EXPECT_TRUE (normal.hasType ("SomethingElse"));
    EXPECT_EQ ((int) normal.getProperty (StateTree::versionProperty), 1);
    EXPECT_FALSE (normal.hasProperty (StateTree::presetNameProperty));
    EXPECT_EQ (countParams (normal, "bypassOn"), 0);
    EXPECT_EQ (valueInBlock (block, "highCutFreq"), 20001.0);

    // Empty and unparsable blocks are left byte for byte as they were.
    for (const auto& unusable : { juce::MemoryBlock(), juce::MemoryBlock ("garbage!", 8) })
    {
        auto copy = unusable;
        normaliseSlotState (copy);
        EXPECT_EQ (copy, unusable);
    }
}

TEST (LiveState, ApplyKeepsTheLiveBypassAsTheLastParam)
{
    HalQuorvelAudioProcessor processor;

    // Every parameter, so JUCE adds no missing PARAM after the kept bypass.
    juce::ValueTree tree ("QuorvelParamsV2");
    tree.setProperty (StateTree::versionProperty, 1, nullptr);

    for (const auto* id : ParameterIds::all)
        tree.appendChild (makeParam (id, (double) realValue (processor, id)), nullptr);

    tree.getChildWithProperty (StateTree::idProperty, "bypassOn").setProperty (StateTree::valueProperty, 1.0, nullptr);
    tree.getChildWithProperty (StateTree::idProperty, "inputGain").setProperty (StateTree::valueProperty, 4.5, nullptr);

    // The block asks for bypass on, but the live value 0.0 is kept and its param moved to the end.
    ASSERT_TRUE (processor.applyStateBlock (toBlock (tree)));

    EXPECT_EQ (realValue (processor, "bypassOn"), 0.0f);
    EXPECT_EQ (realValue (processor, "inputGain"), 4.5f);

    const auto live = processor.parameterState.copyState();
    const auto last = live.getChild (live.getNumChildren() - 1);
    EXPECT_EQ (last.getProperty (StateTree::idProperty).toString(), "bypassOn");
    EXPECT_EQ (countParams (live, "bypassOn"), 1);
}

TEST (LiveState, ApplyGivesMissingParamsTheirDefaults)
{
    HalQuorvelAudioProcessor processor;
    setReal (processor, "globalMix", 30.0f);

    // globalMix is absent from the block, so it takes its default of 100 instead of keeping the
    // live 30.
    ASSERT_TRUE (processor.applyStateBlock (toBlock (makeTree ({ { "tapeMix", 30.0 } }))));

    EXPECT_FLOAT_EQ (realValue (processor, "tapeMix"), 30.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "globalMix"), 100.0f);
}

TEST (LiveState, ApplyMigratesOldTreesAndRefusesUnusableBlocks)
{
    HalQuorvelAudioProcessor processor;
    setReal (processor, "highCutFreq", 800.0f);

    auto legacy = makeTree ({ { "highCutFreq", 20000.0 } });
    legacy.removeProperty (StateTree::versionProperty, nullptr);
    // Without a version the block is migrated on the way in, so the old 20000 Hz becomes the OFF
    // value 20001.
    ASSERT_TRUE (processor.applyStateBlock (toBlock (legacy)));
    EXPECT_EQ (realValue (processor, "highCutFreq"), 20001.0f);

    setReal (processor, "inputGain", -6.0f);
    // Empty, unparsable and foreign-type blocks are each refused, and the live inputGain of -6
    // stays.
    const juce::MemoryBlock refused[] = { {}, juce::MemoryBlock ("garbage!", 8),
                                          toBlock (makeTree ({ { "inputGain", 9.0 } }, "SomethingElse")) };

    for (const auto& block : refused)
    {
        EXPECT_FALSE (processor.applyStateBlock (block));
        EXPECT_EQ (realValue (processor, "inputGain"), -6.0f);
    }
}

TEST (LiveState, CaptureIsInNormalFormAndHoldsTheNewestValues)
{
    HalQuorvelAudioProcessor processor;
    processor.parameterState.state.setProperty (StateTree::isStateAProperty, 0, nullptr);
    processor.parameterState.state.setProperty (StateTree::presetNameProperty, "Old Radio", nullptr);
    setReal (processor, "bypassOn", 1.0f);

    // No message loop runs here, so JUCE has not yet written this value into its tree.
    setReal (processor, "outputGain", -7.25f);

    juce::MemoryBlock captured;
    // The capture is in normal form: version 1, no session properties and no bypass param. It also
    // holds the outputGain of -7.25 set just before.
    processor.captureLiveState (captured);
    const auto tree = StateTree::parseBlock (captured);

    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ ((int) tree.getProperty (StateTree::versionProperty), 1);
    EXPECT_FALSE (tree.hasProperty (StateTree::isStateAProperty));
    EXPECT_FALSE (tree.hasProperty (StateTree::presetNameProperty));
    EXPECT_EQ (countParams (tree, "bypassOn"), 0);
    EXPECT_EQ (countParams (tree, "inputGain"), 1);
    EXPECT_FLOAT_EQ ((float) valueInBlock (captured, "outputGain"), -7.25f);
}
