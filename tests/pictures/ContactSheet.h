/*
 * Lays drawings out on one software image in a flowing grid: a cursor moves right along a row and
 * wraps to a new row when the next cell would pass the right margin. section ends the current row
 * and draws a titled bar, place draws a picture in a clipped cell centred above its caption, and
 * finish ends the last row and crops the image to the height used. All drawing goes through one
 * Graphics that lives as long as the sheet, so pictures accumulate in call order and nothing is
 * drawn twice.
 */
#pragma once

#include "UiTestSupport.h"

#include "ui/BarButton.h"
#include "ui/EmbeddedTypefaces.h"

#include <functional>

/** A page that widgets are laid out on in rows, each with a caption under it, grouped in
    titled sections. */
class ContactSheet
{
public:
    /* The gradient, title and subtitle fill the top of the page, and content starts at y 88. */
    ContactSheet (int width, int height, const juce::String& title = "Quorvel UI toolkit",
                  const juce::String& subtitle = "Every widget in its states, rendered in-process") :
        image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType()),
        g (image)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF2A2A2C), 0.0f, 0.0f, juce::Colour (0xFF161618), 0.0f,
                                                 (float) height, false));
        g.fillAll();

        g.setColour (juce::Colour (0xFFF2F0E9));
        g.setFont (getMontserratBoldFont (26.0f));
        g.drawText (title, margin, 18, width - 2 * margin, 34, juce::Justification::centredLeft);
        g.setColour (juce::Colour (0xFF8A8A8E));
        g.setFont (getMontserratLightFontWithFallback (14.0f));
        g.drawText (subtitle, margin, 50, width - 2 * margin, 20, juce::Justification::centredLeft);
        y = 88;
    }

    void section (const juce::String& title)
    {
        endRow();

        /* Only sections after the first get 10 px of extra space; the first sits straight under
           the subtitle. */
        if (y > 88)
            y += 10;

        g.setColour (juce::Colour (0xFFD864AC));
        g.fillRect (margin, y + 4, 4, 18);
        g.setColour (juce::Colour (0xFFF2F0E9));
        g.setFont (getMontserratBoldFont (17.0f));
        g.drawText (title.toUpperCase(), margin + 14, y, image.getWidth() - 2 * margin, 26,
                    juce::Justification::centredLeft);
        y += 38;
    }

    /** Places a drawing of the given size, painted by paint in its own coordinates. */
    void place (int width, int height, const juce::String& caption, const std::function<void (juce::Graphics&)>& paint)
    {
        const auto captionFont = getMontserratMediumFont (12.0f);
        /* A cell is as wide as the wider of the drawing and its caption, so a long caption widens
           the cell instead of being cut off. */
        const auto cellWidth = juce::jmax (width, BarButton::measureTextWidth (captionFont, caption));

        /* The wrap test runs before drawing. A cell wider than the page still goes on a row of its
           own and is clipped at the image edge. */
        if (x + cellWidth > image.getWidth() - margin)
            endRow();

        {
            juce::Graphics::ScopedSaveState state (g);
            /* The drawing is centred in its cell: a 100 px drawing in a 160 px cell starts 30 px
               in. The clip keeps paint from spilling into neighbouring cells, and the saved state
               restores the origin and clip afterwards. */
            g.setOrigin (x + (cellWidth - width) / 2, y);
            g.reduceClipRegion (0, 0, width, height);
            paint (g);
        }

        g.setColour (juce::Colour (0xFF9A9AA0));
        g.setFont (captionFont);
        g.drawText (caption, x, y + height + 6, cellWidth, 16, juce::Justification::centred);

        x += cellWidth + gap;
        /* 26 covers the caption: it starts 6 px below the drawing, is 16 px high, and 4 px are
           left spare. */
        rowHeight = juce::jmax (rowHeight, height + 26);
    }

    void place (juce::Component& component, const juce::String& caption)
    {
        const auto picture = UiTestSupport::snapshot (component);
        place (picture.getWidth(), picture.getHeight(), caption,
               [picture] (juce::Graphics& cell) { cell.drawImageAt (picture, 0, 0); });
    }

    void endRow()
    {
        /* An empty row does not move y, so calling endRow twice in a row, as section does after
           place's own wrap, adds no gap. */
        if (rowHeight > 0)
            y += rowHeight + 14;

        x = margin;
        rowHeight = 0;
    }

    juce::Image finish()
    {
        endRow();
        /* Crops to 10 px below the last row but never beyond the allocated height, so rows past
           the page's height are lost. */
        return image.getClippedImage ({0, 0, image.getWidth(), juce::jmin (image.getHeight(), y + 10)});
    }

    static constexpr int margin = 28;
    static constexpr int gap = 26;

private:
    juce::Image image;
    /* Declared after image, so it is built on an image that already exists. */
    juce::Graphics g;
    int x = margin, y = 0, rowHeight = 0;
};
