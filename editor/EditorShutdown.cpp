#include "editor/HalQuorvelAudioProcessorEditor.h"

#include "engine/ParameterIds.h"

// Tearing the window down in an order in which nothing can call back into a half-destroyed
// editor: first everything that could fire late is silenced, then the listeners go, then the
// look-and-feels are detached before they are deleted.

HalQuorvelAudioProcessorEditor::~HalQuorvelAudioProcessorEditor()
{
    stopTimer();
    isShuttingDown = true;

    panelAnimator.cancelAllAnimations (true);
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);

    removeMouseListener (&autoCloseListener);

    for (auto& host : dialogStack)
        if (host != nullptr)
            removeChildComponent (host.get());

    dialogStack.clear();
    currentDialogHost = nullptr;
    openDialogCount = 0;

    closeInlineValueEditors();

    audioProcessor.removeChangeListener (this);

    for (const auto* id : {ParameterIds::bypassOn, ParameterIds::cleanMode, ParameterIds::clipMode,
                           ParameterIds::clarityOn, ParameterIds::autoGainOn})
        audioProcessor.parameterState.removeParameterListener (id, this);

    if (infoKeyListener != nullptr)
    {
        removeKeyListener (infoKeyListener.get());
        infoKeyListener.reset();
    }

    if (auto* callout = presetMenuCallout.getComponent())
    {
        // The call-out outlives the window until its dismissal arrives; it must not report back.
        callout->removeComponentListener (this);
        callout->setLookAndFeel (nullptr);
        callout->dismiss();
    }

    closeStateMenu();
    calloutLookAndFeel.reset();

    logoPanelHitbox.setLookAndFeel (nullptr);
    hitboxLookAndFeel.reset();
    setLookAndFeel (nullptr);
}

void HalQuorvelAudioProcessorEditor::closeInlineValueEditors()
{
    // An inline value entry that is still open when the window closes is dropped: its hide
    // handler would put values back or commit them into a state the window no longer shows.
    for (auto* knob : {&fetMixKnob, &tubeMixKnob, &tapeMixKnob, &sslMixKnob, &ureiMixKnob, &neveMixKnob, &inputGainKnob,
                       &lowCutFreqKnob, &toneTiltKnob, &highCutFreqKnob, &depthGainKnob, &outputGainKnob,
                       &outputHpfKnob, &globalMixKnob, &outputLpfKnob})
        knob->closeInlineEditor();
}
