#include "EditorTestSupport.h"

#include "engine/ParameterIds.h"

using namespace UiTestSupport;

namespace
{
/** Sets the knobs to a mix that someone might really dial in, so the picture shows knobs turned. */
void dialInASound (HalQuorvelAudioProcessor& processor)
{
    const std::pair<const char*, float> values[] = {
        {ParameterIds::fetMix, 35.0f},    {ParameterIds::tubeMix, 62.0f},     {ParameterIds::tapeMix, 20.0f},
        {ParameterIds::sslMix, 48.0f},    {ParameterIds::ureiMix, 75.0f},     {ParameterIds::neveMix, 12.0f},
        {ParameterIds::inputGain, 3.5f},  {ParameterIds::lowCutFreq, 40.0f},  {ParameterIds::depthGain, -2.0f},
        {ParameterIds::toneTilt, 1.5f},   {ParameterIds::highCutFreq, 16000}, {ParameterIds::outputGain, -1.5f},
        {ParameterIds::globalMix, 85.0f}, {ParameterIds::outputHpf, 25.0f},   {ParameterIds::outputLpf, 18000.0f},
    };

    for (const auto& [id, value] : values)
    {
        auto* parameter = processor.parameterState.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
}
} // namespace

TEST_F (EditorTest, SnapshotOfTheWindowIsWrittenToTheBuildFolder)
{
    dialInASound (*processor);

    const auto closed = snapshot (*editor);
    ASSERT_EQ (closed.getWidth(), 752);
    ASSERT_EQ (closed.getHeight(), 608);
    EXPECT_TRUE (writePngToBuildFolder (closed, "editor-snapshot.png"));

    // The same window with the extra panel open, for a look at the panel over the knobs.
    editor->handleCommandMessage (0xC7A1);
    EXPECT_TRUE (writePngToBuildFolder (snapshot (*editor), "editor-snapshot-extra-panel.png"));
}
