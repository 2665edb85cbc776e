#pragma once

#include "KnobFace.h"

/** Draws a knob face seen from above, pointer straight up, on a transparent square.

    The knob look-and-feel turns the whole picture to the knob's value, so every shading here is
    rotationally symmetric (a light that turned with the knob would give the game away); only the
    pointer and the grip notches, which belong to the knob, break the symmetry.
*/
class KnobPainter
{
public:
    /** Side of the square picture: twice the largest size a knob is shown at. */
    static constexpr int sizePx = 256;

    static juce::Image render (const KnobFace& face);
};
