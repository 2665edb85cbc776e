#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** The editor's knob: a JUCE slider with

    - a value readout drawn over the knob while it is pressed, held 1.5 s after release and then
      faded out over 0.5 s;
    - fine dragging: the full range takes 500 pixels of drag, or 4000 with Shift held;
    - inline value entry: a double-click opens an empty text field across the knob; Return sets
      the typed value, anything else that closes the field (Escape, a click elsewhere, losing
      focus) puts back the value the knob had when it opened;
    - its own value texts, steered by component properties: "knob_type" (black and white knobs read
      out in Montserrat, all others in Jost), "valueSuffix" (unit appended to numbers, stripped from
      typed text), "integerDisplay" (whole numbers instead of two decimals) and "filterParam" ("hpf"
      reads OFF below 10 Hz, "lpf" above 20000 Hz).
*/
class InteractiveSlider : public juce::Slider, public juce::Timer
{
public:
    /** The label that carries the inline text field; it is modal while open, so a click anywhere
        else ends the entry. */
    class InlineEditLabel : public juce::Label
    {
    public:
        /** The text field: Return calls onConfirm instead of posting JUCE's return message. */
        class InlineConfirmTextEditor : public juce::TextEditor
        {
        public:
            InlineConfirmTextEditor();
            ~InlineConfirmTextEditor() override;

            void returnPressed() override;

            std::function<void()> onConfirm;

        private:
            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineConfirmTextEditor)
        };

        InlineEditLabel (juce::Colour editTextColour, const juce::Font& editFont);
        ~InlineEditLabel() override;

        juce::Colour textColour;
        juce::Font font;

    protected:
        juce::TextEditor* createEditorComponent() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineEditLabel)
    };

    InteractiveSlider();
    ~InteractiveSlider() override;

    /** Montserrat Medium for the "black" and "white" knobs, Jost Black for all others. */
    juce::Font getReadoutFont() const;

    /** Shows the readout at full opacity with no timer running; it stays until the next touch. */
    void resetReadout();

    /** Closes and destroys an open inline editor without running its hide handler. */
    void closeInlineEditor();

    /** A number typed by the user: digits with at most one '.' or one ',' (read as the decimal
        point) and an optional leading sign; nothing else, not even a unit. */
    static std::optional<double> parseTypedNumber (const juce::String& text);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    /** Opens the inline value editor (replaces JUCE's double-click reset). */
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;
    void timerCallback() override;

    //==============================================================================
    juce::Component::SafePointer<InlineEditLabel> inlineEditor;
    /** The readout timer is in its fading phase. */
    bool readoutFading = false;
    juce::uint32 readoutFadeStartMs = 0;
    float readoutAlpha = 0.0f;
    /** The inline editor is open. */
    bool editing = false;
    int normalDragPixels = 500;
    int fineDragPixels = 4000;
    float readoutFontHeight = 18.0f;
    /** The value when the inline editor opened, put back unless the entry is committed. */
    double editStartValue = 0.0;
    /** Return committed the inline edit. */
    bool editCommitted = false;

private:
    void updateDragSensitivity (const juce::MouseEvent& e);
    void commitInlineEdit (InlineEditLabel& label, juce::TextEditor& textEditor);
    void finishInlineEdit (InlineEditLabel& label);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveSlider)
};
