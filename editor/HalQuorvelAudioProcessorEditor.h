#pragma once

#include "editor/HalvrenHitboxLNF.h"
#include "editor/LogoPanelToggleHitboxButton.h"
#include "editor/PresetFolderGroups.h"
#include "editor/PresetListEntry.h"
#include "editor/TransparentCalloutLaf_Global.h"
#include "engine/HalQuorvelAudioProcessor.h"
#include "ui/BarButton.h"
#include "ui/EphemeralOverlay.h"
#include "ui/ImageFadeOverlay.h"
#include "ui/InfoPanel.h"
#include "ui/InteractiveSlider.h"
#include "ui/LEDBar.h"
#include "ui/PresetMenuRow.h"
#include "ui/QuorLookAndFeel.h"
#include "ui/dialogs/DialogOwner.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace HalDialog
{
class ConfirmContent;
class PresetNameContent;
} // namespace HalDialog

/** Quorvel's own window: a fixed 752 x 608 surface with a background picture that follows the
    character mode, twelve knobs, a level meter, a top bar (preset browser, A/B, extra controls,
    bypass), a hit area over the logo and three drop-down panels (logo, extra controls, developer).

    The window is split over several sources by concern: construction, layout and shut-down;
    control states and stacking; events, commands and keyboard shortcuts; and the preset, slot
    menu, logo panel and dialog features.

    Members are public so that the editor tests can reach every control; nothing but this class and
    its tests touches them. Callbacks that may arrive late (timers, listeners, deferred calls) do
    nothing once isShuttingDown is set.
*/
class HalQuorvelAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::Button::Listener,
                                       public juce::ChangeListener,
                                       public juce::AudioProcessorValueTreeState::Listener,
                                       public juce::AsyncUpdater,
                                       public juce::ComponentListener,
                                       public juce::Timer,
                                       public HalDialog::DialogOwner
{
public:
    explicit HalQuorvelAudioProcessorEditor (HalQuorvelAudioProcessor& processorToEdit);
    ~HalQuorvelAudioProcessorEditor() override;

    static constexpr int editorWidth = 752;
    static constexpr int editorHeight = 608;
    /** The top bar's band; the bypass dimming covers everything below it. */
    static constexpr int topBarHeight = 60;
    static constexpr int timerIntervalMs = 200;
    static constexpr int panelFadeMs = 150;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    void componentVisibilityChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;
    void timerCallback() override;

    //==============================================================================
    // Control states and stacking

    /** The three colours of a mode or switch button: background, text, hover. */
    struct ColourSet
    {
        juce::Colour background;
        juce::Colour text;
        juce::Colour hover;
    };

    /** Index of a three-way choice parameter, limited to 0..2; 0 when there is no such parameter. */
    static int getChoiceIndex (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    /** Steps a three-way choice parameter to its next index inside one change gesture and returns
        that index (also when there is no such parameter). */
    static int cycleChoiceParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    static ColourSet modeColours (int index);
    static ColourSet toggleColours (bool on);
    static void applyColourSet (BarButton& button, const ColourSet& colours);

    void refreshCleanModeVisuals (bool animate);
    void refreshCleanModeButton();
    void refreshClipModeButton();
    void refreshClarityButton();
    void refreshV3Controls();

    /** Puts the editor's children back into their fixed stacking order; runs after every change of
        visibility. */
    void updateZOrder();
    /** Brings a dialog host to the front; it takes the keyboard focus only when nothing inside it
        has the focus already. */
    void bringDialogHostToFront (juce::Component& host);
    /** Lights "A" or "B", whichever slot the processor has active. */
    void refreshSlotButtons();

    //==============================================================================
    // Events, commands and shortcuts

    /** Turns shortcut keys into editor commands while shortcuts are enabled and no text field has
        the keyboard focus. */
    class InfoKeyListener : public juce::KeyListener
    {
    public:
        explicit InfoKeyListener (HalQuorvelAudioProcessorEditor& editorToCommand);
        ~InfoKeyListener() override;

        bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

        /** The command a key stands for, or 0 for a key that is no shortcut. */
        static int commandForKey (const juce::KeyPress& key);

    private:
        juce::Component::SafePointer<HalQuorvelAudioProcessorEditor> editor;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoKeyListener)
    };

    void toggleDeveloperPanel();
    void refreshShortcutsButton();
    /** The focused component, or one of its parents, is a text editor. */
    static bool isTextFieldFocused();
    bool areShortcutsEnabled() const;
    /** The click action of "+": the button has already flipped its toggle state. */
    void onExtraPanelButtonClicked();

    static constexpr const char* manualAddress = "https://halvren.example/quorvel/manual";
    static constexpr const char* websiteAddress = "https://halvren.example";

    //==============================================================================
    // Logo panel

    /** Closes the open logo panel when a press lands anywhere else in the window. */
    class LogoPanelAutoCloseMouseListener : public juce::MouseListener
    {
    public:
        explicit LogoPanelAutoCloseMouseListener (HalQuorvelAudioProcessorEditor& editorToWatch);

        void mouseDown (const juce::MouseEvent& e) override;

    private:
        HalQuorvelAudioProcessorEditor* editor;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoPanelAutoCloseMouseListener)
    };

    void toggleLogoPanel();

    //==============================================================================
    // Logo panel and slot menu

    /** Copies a slot (limited to 0..1) with its preset metadata to the slot clipboard; false, with
        the clipboard left alone, when the slot holds no usable state. */
    bool copySlotToClipboard (int slot);

    /** Pastes the slot clipboard into a slot (limited to 0..1); false when the clipboard holds
        nothing usable or the processor refuses the state. */
    bool pasteSlotFromClipboard (int slot);

    /** Opens a page of the maker's web site (MANUAL, WEBSITE) in the system's browser. Replaceable
        so that a run without a user, such as the tests, never starts a browser. */
    std::function<void (const juce::URL&)> openWebPage{[] (const juce::URL& url) { url.launchInDefaultBrowser(); }};

    //==============================================================================
    // Presets, preset menu, slot menu and dialogs

    void refreshPresetDisplay();
    void browsePreset (int step);
    void loadPresetByKey (const juce::String& key);
    void togglePresetMenu();
    void showStateMenu (int slot, juce::Component* sourceButton);
    void closeStateMenu();
    void onSlotStateReplaced (int slot);
    void flashButton (juce::Component* button, float strength);
    void flashSlotResult (unsigned int slot);
    juce::Component* showEmbeddedDialog (std::unique_ptr<juce::Component> host) override;
    void closeEmbeddedDialog (juce::Component* host) override;

    /** The active slot: 0 for A, 1 for B. */
    int getActiveSlot() const;

    //==============================================================================
    // Preset features: the preset list and browsing, the preset menu, the preset dialogs

    /** Rebuilds presetList from the preset files on disk; does nothing without a preset store. */
    void scanPresetList();
    /** Appends the key of every preset file in folder and the folders below it. */
    static void collectPresetFiles (const juce::File& folder, std::vector<juce::String>& keys);
    /** The store's preset root, or the folder of its "Default" preset when the root is missing. */
    static juce::File presetScanRoot (PresetStore* store);
    /** presetList grouped by top folder and sorted. With nothing on disk it holds one unfiled entry:
        the active slot's preset, or "Factory/Default". */
    PresetFolderGroups buildPresetMenuList() const;
    /** Every key in the order of the preset menu's rows. */
    std::vector<juce::String> buildBrowseOrder() const;
    juce::String resolveDefaultPresetKey();

    bool isPresetMenuReopenBlocked() const;
    void notePresetMenuClosed();
    void showPresetMenu();
    void addPresetRow (const PresetListEntry& entry, std::vector<PresetMenuRow>& rows) const;
    static void addHeaderRow (const juce::String& title, std::vector<PresetMenuRow>& rows);
    /** Lets the preset buttons lose their hover once the preset menu is no longer showing. */
    void releaseMenuHoverLock();

    void showConfirmDialog (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                            const juce::String& cancelText, std::function<void (int)> onResult);
    void showPresetNameDialog (const juce::String& title, const juce::String& message, const juce::String& defaultText,
                               std::function<void (int, const juce::String&)> onResult);
    static void wireConfirmDialog (HalDialog::ConfirmContent* content, juce::Component* host,
                                   std::function<void (int)> finish);
    static void wirePresetNameDialog (HalDialog::PresetNameContent* content, juce::Component* host,
                                      std::function<void (int)> finish);

    void deleteCurrentPreset();
    void onDeletePresetConfirmed (int result);
    void showSavePresetDialog();
    void confirmOverwriteAndSave (int result, const juce::String& text);
    void saveUserPreset (const juce::String& name);
    /** The one-button dialog for a failed save, titled by the store's result code. */
    void showSaveFailureDialog (int code);

    //==============================================================================
    int lastPresetCounter = -1;
    int lastFeatureCounter = -1;

    // Set by parameterChanged on whatever thread changed a parameter, consumed by
    // handleAsyncUpdate on the message thread.
    std::atomic<bool> bypassChanged{false};
    std::atomic<bool> cleanModeChanged{false};
    std::atomic<bool> clipModeChanged{false};
    std::atomic<bool> toggleButtonsChanged{false};
    /** Written before bypassChanged is raised, read after it was taken. */
    bool pendingBypassOn = false;

    HalQuorvelAudioProcessor& audioProcessor;
    QuorLookAndFeel quorLookAndFeel;

    juce::Image backgroundImage;
    ImageFadeOverlay quorterBackground;
    ImageFadeOverlay cleanBackground;

    PresetStore* presetStore = nullptr;
    std::vector<PresetListEntry> presetList;
    bool presetListScanned = false;
    /** Expanded state of the preset menu's folders by header key; a missing key is expanded. */
    std::map<juce::String, bool> expandedFolders;

    std::atomic<int> openDialogCount{0};
    juce::Component::SafePointer<juce::Component> currentDialogHost;
    /** The open dialog hosts, oldest first. */
    std::vector<std::unique_ptr<juce::Component>> dialogStack;

    InteractiveSlider fetMixKnob, tubeMixKnob, tapeMixKnob, sslMixKnob, ureiMixKnob, neveMixKnob;
    InteractiveSlider inputGainKnob, lowCutFreqKnob, toneTiltKnob, highCutFreqKnob, depthGainKnob, outputGainKnob;
    InteractiveSlider outputHpfKnob, globalMixKnob, outputLpfKnob;
    juce::Label outputHpfLabel, globalMixLabel, outputLpfLabel;

    juce::Component::SafePointer<juce::CallOutBox> presetMenuCallout;
    juce::Component::SafePointer<juce::CallOutBox> stateMenuCallout;
    juce::uint32 presetMenuReopenTime = 0;

    std::unique_ptr<InfoKeyListener> infoKeyListener;
    std::unique_ptr<TransparentCalloutLaf_Global> calloutLookAndFeel;
    std::unique_ptr<HalvrenHitboxLNF> hitboxLookAndFeel;

    bool isShuttingDown = false;

    BarButton presetDisplayButton, prevPresetButton, nextPresetButton;
    BarButton slotAButton, slotBButton, extraPanelButton, bypassButton;

    InfoPanel logoPanel;
    LogoPanelToggleHitboxButton logoPanelHitbox;
    InfoPanel extraPanel, developerPanel;

    BarButton manualButton, websiteButton, shortcutsButton;
    BarButton clipModeButton, cleanModeButton, clarityButton, autoGainButton;
    BarButton v3Button;
    InteractiveSlider v3AmountKnob;
    juce::Label v3AmountLabel, debugLabel;

    LogoPanelAutoCloseMouseListener autoCloseListener;

    using SliderAttachment = std::unique_ptr<juce::SliderParameterAttachment>;
    using ButtonAttachment = std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>;

    SliderAttachment fetMixAttachment, tubeMixAttachment, tapeMixAttachment;
    SliderAttachment sslMixAttachment, ureiMixAttachment, neveMixAttachment;
    SliderAttachment inputGainAttachment, lowCutFreqAttachment, toneTiltAttachment;
    SliderAttachment highCutFreqAttachment, depthGainAttachment, outputGainAttachment;
    SliderAttachment outputHpfAttachment, globalMixAttachment, outputLpfAttachment;
    ButtonAttachment bypassAttachment, autoGainAttachment, clarityAttachment;

    EphemeralOverlay dimOverlay;
    EphemeralOverlay presetFlashOverlay;
    EphemeralOverlay buttonFlashOverlay;

    bool bypassActive = false;

    LEDBar levelMeter;
    juce::Label versionLabel;
    juce::ComponentAnimator panelAnimator;

private:
    // Construction helpers
    void setupKnob (InteractiveSlider& knob, const juce::String& colourKey, float readoutHeight);
    static SliderAttachment makeSliderAttachment (juce::AudioProcessorValueTreeState& state,
                                                  const juce::String& parameterID, juce::Slider& knob);
    static std::unique_ptr<HalvrenHitboxLNF> makeHitboxLookAndFeel();
    void addTopBarButton (BarButton& button, bool clickingToggles);
    void addPanelKnob (InteractiveSlider& knob, const juce::String& parameterID);
    void addPanelLabel (juce::Label& label, const juce::String& text);
    void addPanelToggle (BarButton& button, const juce::String& parameterID, ButtonAttachment& attachment);
    void addDeveloperButton (BarButton& button);

    void buildKnobs();
    void buildPanels();
    void buildTopBar();
    void buildOverlays();

    void closeInlineValueEditors();

    /** Whether a bool parameter's normalised value is above 0.5; a missing one is off. */
    bool isSwitchOn (const juce::String& parameterID) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalQuorvelAudioProcessorEditor)
};
