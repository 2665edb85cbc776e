/*
 * Checks the preset call-out content in two ways: by driving it directly through its rows, clicks
 * and folder toggles, and by launching it in a call-out box over a window. The helpers build menus
 * shaped like the editor's: a factory folder, a user folder, then a separator, a save row and a
 * delete row. Callout and ShownCallout wire the content's three callbacks to counters, so a test
 * can see which action fired. ShownCallout also holds the folder map the content borrows, and it
 * watches the box through safe pointers because choosing a row can dismiss and delete the box. The
 * layout checks rest on rows 28 pixels tall inside a 4-pixel margin, as the height expectations
 * show.
 */
#include "UiTestSupport.h"

#include "ui/PresetCalloutContent.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace UiTestSupport;
using HalDialog::PresetCalloutContent;

namespace
{
// A folder header keyed by its title and labelled in upper case, which is why the expected labels
// read "FACTORY" and "USER PRESETS".
PresetMenuRow header (const juce::String& title) { return {PresetMenuRow::folderHeader, title, title.toUpperCase()}; }

// The label is the key's text after its last slash, so "Factory/Preset 2" shows as "Preset 2". The
// last field is set for keys that start with "Factory/", in any case.
PresetMenuRow preset (const juce::String& key, bool isCurrent = false)
{
    return {PresetMenuRow::preset, key, key.fromLastOccurrenceOf ("/", false, false), isCurrent,
            key.startsWithIgnoreCase ("Factory/")};
}

// Action rows carry only a kind, with an empty key and an empty label.
PresetMenuRow action (int kind) { return {kind, {}, {}}; }

/** The editor's usual menu: a factory folder, the user folder, then separator, save and delete. */
std::vector<PresetMenuRow> makeMenu (int numFactory, int numUser, int currentFactoryIndex = -1)
{
    // With makeMenu (2, 1) the rows are FACTORY, Preset 1, Preset 2, USER PRESETS, Mine 1,
    // separator, save and delete, giving numFactory + numUser + 5 rows in all.
    std::vector<PresetMenuRow> rows;
    rows.push_back (header ("Factory"));

    // Presets are numbered from 1 while currentFactoryIndex counts from 0, so index 1 marks
    // "Preset 2" and -1 marks none.
    for (int i = 0; i < numFactory; ++i)
        rows.push_back (preset ("Factory/Preset " + juce::String (i + 1), i == currentFactoryIndex));

    rows.push_back (header ("User Presets"));

    for (int i = 0; i < numUser; ++i)
        rows.push_back (preset ("User/Mine " + juce::String (i + 1)));

    rows.push_back (action (PresetMenuRow::separator));
    rows.push_back (action (PresetMenuRow::saveAction));
    rows.push_back (action (PresetMenuRow::deleteAction));
    return rows;
}

/** A content as the editor makes it: callbacks that count, a lent map, the width of the top bar. */
struct Callout
{
    // The callbacks capture this and write to chosen, saves and deletes. Those members are
    // declared before content, so they are constructed before any callback can reach them.
    explicit Callout (std::vector<PresetMenuRow> rows, bool canDelete = true,
                      PresetCalloutContent::FolderStateMap* folders = nullptr) :
        content (
            std::move (rows), [this] (const juce::String& key) { chosen.add (key); }, [this] { ++saves; },
            [this] { ++deletes; }, canDelete, folders)
    {
        // Only the width is forced. The height stays as the content computed it, and the list
        // inside spans 326 pixels after the 4-pixel margins.
        content.setSize (334, content.getHeight());
    }

    // Action rows become "---", "save" or "delete" by their kind, and every other row becomes its
    // label, so an expectation can be written as one string list.
    juce::StringArray visibleLabels() const
    {
        juce::StringArray labels;

        for (const auto& row : content.visibleRows)
            labels.add (row.kind == PresetMenuRow::separator      ? "---"
                        : row.kind == PresetMenuRow::saveAction   ? "save"
                        : row.kind == PresetMenuRow::deleteAction ? "delete"
                                                                  : row.label);

        return labels;
    }

    // The scroll offset in pixels: with row r at the top, this reads r * 28.
    int viewY() { return content.listBox.getViewport()->getViewPositionY(); }

    juce::StringArray chosen;
    int saves = 0, deletes = 0;
    PresetCalloutContent content;
};

// The tests pass the row number straight to listBoxItemClicked, so this position only has to fall
// inside the component.
juce::MouseEvent clickEvent (juce::Component& c) { return makeMouseEvent (c, {10.0f, 10.0f}); }
} // namespace

// Folders missing from the lent map are added to it as expanded. Each is keyed by its header key,
// or by its label when the key is empty; the key-less header here sits after the delete row and
// still shows.
TEST (PresetCallout, FoldersMissingFromTheMapShowExpandedAndAreEnteredAsSuch)
{
    PresetCalloutContent::FolderStateMap folders{{"Factory", false}};
    auto rows = makeMenu (2, 1);
    // Inserting at index 3 puts DRUMS and Kick after the second factory preset. They stay visible
    // while the Factory folder is collapsed because DRUMS starts a folder of its own.
    rows.insert (rows.begin() + 3, {header ("Drums"), preset ("Factory/Drums/Kick")});
    rows.push_back ({PresetMenuRow::folderHeader, {}, "NO KEY"});
    Callout callout (rows, true, &folders);

    EXPECT_EQ (folders, (PresetCalloutContent::FolderStateMap{
                            {"Factory", false}, {"Drums", true}, {"User Presets", true}, {"NO KEY", true}}))
        << "a header without a key goes by its label";
    EXPECT_EQ (callout.visibleLabels(), juce::StringArray ({"FACTORY", "DRUMS", "Kick", "USER PRESETS", "Mine 1", "---",
                                                            "save", "delete", "NO KEY"}));
    // allRows keeps every row, hidden ones included, so its size matches the input.
    EXPECT_EQ (callout.content.allRows.size(), rows.size());
}

TEST (PresetCallout, KeepsItsOwnFolderStatesWhenNoneAreLent)
{
    Callout callout (makeMenu (2, 0));
    // With no map lent, expandedFolders points at the content's own map, which gets one entry per
    // header: two here.
    EXPECT_EQ (callout.content.expandedFolders, &callout.content.ownExpandedFolders);
    EXPECT_EQ (callout.content.ownExpandedFolders.size(), 2u);

    // visibleRows[0] is the FACTORY header, so toggling it flips that entry in the content's own
    // map to collapsed.
    callout.content.toggleFolder (callout.content.visibleRows[0]);
    EXPECT_FALSE (callout.content.ownExpandedFolders["Factory"]);
}

TEST (PresetCallout, PresetsBeforeTheFirstHeaderAreAlwaysShown)
{
    PresetCalloutContent::FolderStateMap folders{{"User Presets", false}};
    auto rows = makeMenu (0, 2);
    // Erasing the first row drops the FACTORY header, and two loose presets then go at the front.
    // They stay shown even though the only folder is collapsed.
    rows.erase (rows.begin());
    rows.insert (rows.begin(), {preset ("Loose One"), preset ("Loose Two")});
    Callout callout (rows, true, &folders);

    EXPECT_EQ (callout.visibleLabels(),
               juce::StringArray ({"Loose One", "Loose Two", "USER PRESETS", "---", "save", "delete"}));
}

TEST (PresetCallout, CollapsingAFolderHidesItsPresetsButNotTheSeparatorAndActions)
{
    PresetCalloutContent::FolderStateMap folders;
    Callout callout (makeMenu (2, 2), true, &folders);
    // makeMenu (2, 2) gives 9 rows, and all of them show because the empty map leaves every folder
    // expanded.
    ASSERT_EQ (callout.content.getNumRows(), 9);

    // A click on a header row toggles its folder and chooses nothing.
    callout.content.listBoxItemClicked (3, clickEvent (callout.content)); // USER PRESETS
    EXPECT_FALSE (folders["User Presets"]);
    EXPECT_EQ (callout.visibleLabels(),
               juce::StringArray ({"FACTORY", "Preset 1", "Preset 2", "USER PRESETS", "---", "save", "delete"}));
    // Seven visible rows of 28 pixels plus the 8 pixels of margin: the content resizes itself to
    // the rows it shows.
    EXPECT_EQ (callout.content.getHeight(), 7 * 28 + 8);

    callout.content.listBoxItemClicked (3, clickEvent (callout.content));
    EXPECT_TRUE (folders["User Presets"]);
    EXPECT_EQ (callout.content.getNumRows(), 9);
}

namespace
{
struct HeightCase
{
    int numRows;
    int height;
};

// The height is numRows * 28 + 8 up to 18 rows, so 17 rows give 484; from 18 rows on it stays at
// 512. Zero rows still keep the 8-pixel margin.
const HeightCase heightCases[] = {{0, 8}, {1, 36}, {3, 92}, {17, 484}, {18, 512}, {20, 512}, {60, 512}};
} // namespace

TEST (PresetCallout, HeightFollowsTheVisibleRowsUpTo18)
{
    for (const auto& c : heightCases)
    {
        SCOPED_TRACE (c.numRows);
        std::vector<PresetMenuRow> rows;

        for (int i = 0; i < c.numRows; ++i)
            rows.push_back (preset ("P" + juce::String (i)));

        Callout callout (rows);
        EXPECT_EQ (callout.content.getHeight(), c.height);
        // The list sits 4 pixels in from each edge, so it is 334 - 8 = 326 wide and 8 pixels
        // shorter than the content.
        EXPECT_EQ (callout.content.listBox.getBounds(), juce::Rectangle<int> (4, 4, 326, c.height - 8));
    }
}

namespace
{
// The content opens with the current row second from the top, so viewY = (selectedRow - 1) * 28.
// That offset is capped at 19 * 28, because 37 rows with 18 shown scroll no further than row 19:
// index 29 selects row 30 but stops at 19 * 28.
struct CurrentCase
{
    int currentIndex; // among the factory presets, -1 for none
    int selectedRow;
    int viewY;
};

// Row 0 is the header, so factory preset i is row i + 1.
const CurrentCase currentCases[] = {{-1, -1, 0}, {0, 1, 0}, {4, 5, 4 * 28}, {10, 11, 10 * 28}, {29, 30, 19 * 28}};
} // namespace

TEST (PresetCallout, OpensWithTheCurrentPresetSelectedAsTheSecondRow)
{
    for (const auto& c : currentCases)
    {
        SCOPED_TRACE (c.currentIndex);
        Callout callout (makeMenu (30, 2, c.currentIndex)); // 37 rows, 18 shown: the view goes down to row 19

        // The test expects the scroll to the current row to be done by the time the constructor
        // returns, without running the message loop.
        EXPECT_FALSE (callout.content.scrollToCurrentPending);
        EXPECT_EQ (callout.content.listBox.getSelectedRow(), c.selectedRow);
        EXPECT_EQ (callout.viewY(), c.viewY);
    }

    // A current preset at index 1 (just under a loose preset) leaves the list at the top too.
    Callout loose ({preset ("First"), preset ("Second", true), preset ("Third")});
    // Selecting row 1 would put row 0 at the top, which is where the list already starts.
    EXPECT_EQ (loose.content.listBox.getSelectedRow(), 1);
    EXPECT_EQ (loose.viewY(), 0);
}

TEST (PresetCallout, TogglingAFolderBringsItsHeaderToTheTopAsFarAsTheListScrolls)
{
    PresetCalloutContent::FolderStateMap folders;
    auto rows = makeMenu (20, 0);
    // Inserting at index 21 puts DRUMS and its two presets after the twentieth factory preset.
    rows.insert (rows.begin() + 21, {header ("Drums"), preset ("Factory/Drums/A"), preset ("Factory/Drums/B")});
    Callout callout (rows, true, &folders); // 28 rows: FACTORY, 20 presets, DRUMS, 2, USER, ---, save, delete

    // Collapsing DRUMS hides its two presets and leaves 26 rows. Bringing row 21 to the top would
    // need 21 * 28, but 26 rows with 18 shown only scroll to 8 * 28.
    callout.content.toggleFolder (callout.content.visibleRows[21]);
    EXPECT_EQ (callout.content.getNumRows(), 26);
    EXPECT_EQ (callout.viewY(), (26 - 18) * 28) << "DRUMS is row 21; the list stops at its last page";

    // This selection exists so the test can see the header click clear it.
    callout.content.listBox.selectRow (3);
    callout.content.listBoxItemClicked (0, clickEvent (callout.content)); // fold FACTORY
    // Folding FACTORY hides its 20 presets but keeps the DRUMS header, leaving 6 rows, so the
    // content shrinks to 6 * 28 + 8.
    EXPECT_EQ (callout.content.getNumRows(), 6);
    EXPECT_EQ (callout.viewY(), 0);
    EXPECT_EQ (callout.content.listBox.getNumSelectedRows(), 0) << "a header click clears the selection";
    EXPECT_EQ (callout.content.getHeight(), 6 * 28 + 8);

    callout.content.listBoxItemClicked (0, clickEvent (callout.content)); // unfold FACTORY
    EXPECT_EQ (callout.viewY(), 0);
    EXPECT_EQ (callout.content.getNumRows(), 26);

    callout.content.toggleFolder (callout.content.visibleRows[21]);
    // After a manual scroll to 56, toggling FACTORY (row 0) brings the view back to the top.
    callout.content.listBox.getViewport()->setViewPosition (0, 56);
    callout.content.toggleFolder (callout.content.visibleRows[0]);
    EXPECT_EQ (callout.viewY(), 0) << "FACTORY is row 0";
}

TEST (PresetCallout, IgnoresRowNumbersOutsideTheRows)
{
    Callout callout (makeMenu (1, 0));
    auto picture = makeFilledImage (100, 28, juce::Colours::transparentBlack);

    // makeMenu (1, 0) has 6 rows, so 6 is the first number past the end, alongside -1 and a
    // far-off 100.
    for (const auto row : {-1, 6, 100})
    {
        juce::Graphics g (picture);
        callout.content.paintListBoxItem (row, g, 100, 28, true);
        callout.content.listBoxItemClicked (row, clickEvent (callout.content));
    }

    // None of these row numbers may paint anything or fire any callback.
    EXPECT_FALSE (anyPixel (picture, [] (juce::Colour c) { return c.getAlpha() > 0; }));
    EXPECT_TRUE (callout.chosen.isEmpty());
    EXPECT_EQ (callout.saves + callout.deletes, 0);
}

//==============================================================================
namespace
{
/** A content shown the way the editor shows it: in a call-out over a window. */
struct ShownCallout
{
    ShownCallout (std::vector<PresetMenuRow> rows, bool canDelete)
    {
        // The box is launched over this window and aimed at an area 334 wide and 1 pixel high at
        // (172, 49).
        window.setSize (752, 608);
        auto made = std::make_unique<PresetCalloutContent> (
            std::move (rows), [this] (const juce::String& key) { chosen.add (key); }, [this] { ++saves; },
            [this] { ++deletes; }, canDelete, &folders);
        made->setSize (334, made->getHeight());
        // The box owns the content from here on, so only a safe pointer is kept; it reads null
        // once the box deletes the content.
        content = made.get();
        callout = &juce::CallOutBox::launchAsynchronously (std::move (made), {172, 49, 334, 1}, &window);
        callout->setArrowSize (0.0f);
    }

    ~ShownCallout()
    {
        // Dismissing the box and running the loop lets it delete itself and the content before the
        // members are destroyed. The content borrows folders, which is destroyed after this body
        // runs.
        if (auto* box = callout.getComponent())
            box->dismiss();

        runMessageLoop();
    }

    void clickRow (int row)
    {
        // The content may already be gone if an earlier click closed the box. The loop then runs
        // so that a dismissal can finish.
        if (auto* c = content.getComponent())
            c->listBoxItemClicked (row, clickEvent (*c));

        runMessageLoop();
    }

    // This turns false once the box has been dismissed and deleted, because the safe pointer then
    // reads null.
    bool isOpen() const { return callout != nullptr && callout->isVisible(); }

    /** The content; a test that expects it fails when it has gone. */
    PresetCalloutContent& shownContent() const
    {
        // Throwing turns a vanished content into a reported test failure instead of a null
        // dereference.
        if (content == nullptr)
            throw std::logic_error ("the call-out's content has gone");

        return *content.getComponent();
    }

    juce::Rectangle<int> calloutBounds() const
    {
        auto* box = callout.getComponent();
        // An empty rectangle is returned once the box has gone.
        return box != nullptr ? box->getBounds() : juce::Rectangle<int>();
    }

    juce::Component window;
    PresetCalloutContent::FolderStateMap folders;
    juce::Component::SafePointer<PresetCalloutContent> content;
    juce::Component::SafePointer<juce::CallOutBox> callout;
    juce::StringArray chosen;
    int saves = 0, deletes = 0;
};

// Pairs a clicked row and a delete permission with whether the box should close and which callback
// should fire. Preset and action rows close the box, including delete when deleting is not allowed
// (which then fires nothing); header and separator rows leave it open.
struct ClickCase
{
    const char* name;
    bool canDelete;
    int row; // in makeMenu (2, 1): FACTORY, P1, P2, USER, Mine 1, ---, save, delete
    bool closes;
    const char* chosen;
    int saves, deletes;
};

const ClickCase clickCases[] = {
    {"preset", true, 2, true, "Factory/Preset 2", 0, 0},
    {"user preset", false, 4, true, "User/Mine 1", 0, 0},
    {"save", false, 6, true, "", 1, 0},
    {"delete", true, 7, true, "", 0, 1},
    {"delete, not allowed", false, 7, true, "", 0, 0},
    {"header", true, 0, false, "", 0, 0},
    {"separator", true, 5, false, "", 0, 0},
};
} // namespace

TEST (PresetCallout, ChoosingAPresetOrAnActionClosesTheCallout)
{
    for (const auto& c : clickCases)
    {
        SCOPED_TRACE (c.name);
        ShownCallout shown (makeMenu (2, 1), c.canDelete);
        ASSERT_TRUE (shown.isOpen());
        // Row 1 is selected first, so the cases that stay open can check that the click cleared
        // the selection.
        shown.shownContent().listBox.selectRow (1);

        shown.clickRow (c.row);

        // An empty chosen string in the table means no preset should have been chosen.
        EXPECT_EQ (shown.chosen,
                   juce::String (c.chosen).isEmpty() ? juce::StringArray() : juce::StringArray (c.chosen));
        EXPECT_EQ (shown.saves, c.saves);
        EXPECT_EQ (shown.deletes, c.deletes);
        EXPECT_EQ (shown.isOpen(), !c.closes);

        if (!c.closes)
        {
            EXPECT_EQ (shown.shownContent().listBox.getNumSelectedRows(), 0);
        }
    }
}

TEST (PresetCallout, ResizesItsCalloutToThePreferredPlaceWhenFoldersChange)
{
    ShownCallout shown (makeMenu (21, 0), true);
    auto& content = shown.shownContent();
    // The preferred place is set by hand. After each fold the box is moved back to it, with its
    // height following the content.
    content.preferredX = 172;
    content.preferredY = 55;
    content.preferredWidth = 334;

    shown.clickRow (0); // fold FACTORY
    // With 21 factory presets folded away, 5 rows remain: 5 * 28 + 8 = 148, which the box takes as
    // its height.
    EXPECT_EQ (content.getHeight(), 5 * 28 + 8);
    EXPECT_EQ (shown.calloutBounds(), juce::Rectangle<int> (172, 55, 334, 148));

    // Letting the loop run on shows that nothing later moves the box away from that place.
    runMessageLoop (60);
    EXPECT_EQ (shown.calloutBounds(), juce::Rectangle<int> (172, 55, 334, 148)) << "held after it settled";

    shown.clickRow (0);
    // Unfolded again, the 26 rows exceed 18, so the height returns to the 512 cap.
    EXPECT_EQ (shown.calloutBounds(), juce::Rectangle<int> (172, 55, 334, 512));
}

//==============================================================================
namespace
{
/** The pixel in the middle of a row's right part, where no text reaches. */
juce::Colour rowFill (const juce::Image& picture, int row)
{
    // The sample sits 24 pixels in from the right edge; 4 + row * 28 + 14 is the vertical middle
    // of that row below the 4-pixel top margin.
    return picture.getPixelAt (picture.getWidth() - 24, 4 + row * 28 + 14);
}

bool anyPixelIn (const juce::Image& picture, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test)
{
    return anyPixel (picture.getClippedImage (area), test);
}

bool isWhiteish (juce::Colour c) { return c.getAlpha() == 255 && c.getRed() > 230 && c.getGreen() > 230; }
bool isDarkText (juce::Colour c) { return c.getAlpha() == 255 && c.getRed() < 0x30 && c.getBlue() < 0x30; }
} // namespace

TEST (PresetCallout, PaintsTheCurrentPresetDarkWithATickAndTheHoveredRowLight)
{
    // Current index 1 makes Preset 2, on row 2, the current preset, and row 3 is set as hovered.
    Callout callout (makeMenu (3, 0, 1)); // FACTORY, P1, P2 (current), P3, USER, ---, save, delete
    callout.content.listBox.hoveredRow = 3;
    const auto picture = snapshot (callout.content);

    // The current row must have exactly this fill, while the hovered row only has to be lighter
    // than a plain row by more than 0x20 in red.
    EXPECT_EQ (rowFill (picture, 2), juce::Colour (0xFF1C1C1C)) << "current preset";
    const auto plain = rowFill (picture, 1);
    const auto hovered = rowFill (picture, 3);
    EXPECT_GT (hovered.getRed(), plain.getRed() + 0x20) << "hovered row";

    // A 12 by 16 box, 12 pixels into row 2 and 6 pixels down from its top, must hold the white
    // tick. The same box one row up must hold none.
    const auto tickArea = juce::Rectangle<int> (4 + 12, 4 + 2 * 28 + 6, 12, 16);
    EXPECT_TRUE (anyPixelIn (picture, tickArea, isWhiteish)) << "tick on the current preset";
    EXPECT_FALSE (anyPixelIn (picture, tickArea.translated (0, -28), isWhiteish)) << "none on the others";

    // x 167 is the middle of the 334-wide content, on the separator row's centre line. Pixel (0,
    // 0) lies outside the rounded corner and stays transparent.
    EXPECT_EQ (picture.getPixelAt (167, 4 + 5 * 28 + 14), juce::Colour (0xFF000000)) << "separator line";
    EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 0) << "the panel's rounded corner";
}

TEST (PresetCallout, DrawsTheDeleteActionDarkWhenDeletingIsNotAllowed)
{
    for (const auto canDelete : {true, false})
    {
        SCOPED_TRACE (canDelete);
        Callout callout (makeMenu (1, 0), canDelete); // FACTORY, P1, USER, ---, save, delete
        // The delete row is row 5. This box covers its text, which must be white when deleting is
        // allowed and dark when it is not.
        const auto deleteText = juce::Rectangle<int> (14, 4 + 5 * 28 + 4, 200, 20);
        const auto picture = snapshot (callout.content);

        EXPECT_EQ (anyPixelIn (picture, deleteText, isWhiteish), canDelete);
        EXPECT_EQ (anyPixelIn (picture, deleteText, isDarkText), !canDelete);

        // Pressed (selected), the row fills dark only when deleting is allowed.
        callout.content.listBox.selectRow (5);
        EXPECT_EQ (rowFill (snapshot (callout.content), 5) == juce::Colour (0xFF1C1C1C), canDelete);
    }

    // The save row fills dark when pressed, too.
    Callout callout (makeMenu (1, 0));
    callout.content.listBox.selectRow (4);
    EXPECT_EQ (rowFill (snapshot (callout.content), 4), juce::Colour (0xFF1C1C1C)) << "a pressed save row";
}

TEST (PresetCallout, DimsTheFolderIconOfACollapsedFolder)
{
    PresetCalloutContent::FolderStateMap folders{{"User Presets", false}};
    Callout callout (makeMenu (1, 1), true, &folders); // FACTORY, P1, USER (collapsed), ...
    const auto picture = snapshot (callout.content);
    // The icon box is 4 + 334 - 8 - 20 - 10 = 300 pixels from the left, 24 by 20, and inset 4
    // pixels from the row's top.
    const auto iconArea = [] (int row)
    { return juce::Rectangle<int> (4 + 334 - 8 - 20 - 10, 4 + row * 28 + 4, 24, 20); };
    // Compares the brightest channel in each icon box: above 215 for the expanded FACTORY header,
    // and between 120 and 185 for the collapsed user folder.
    const auto brightest = [&] (int row) { return brightestChannel (picture.getClippedImage (iconArea (row))); };

    EXPECT_GT (brightest (0), 215) << "expanded: white at 0.9";
    EXPECT_LT (brightest (2), 185) << "collapsed: white at 0.45";
    EXPECT_GT (brightest (2), 120);
}

TEST (PresetCallout, HoverFollowsTheMouseAcrossRowsAndLeavesWithIt)
{
    Callout callout (makeMenu (3, 0));
    auto& list = callout.content.listBox;
    EXPECT_TRUE (list.mouseListenerAdded);

    // The events come from the row components, which take the mouse themselves.
    auto* rowHolder = list.getViewport()->getViewedComponent();
    ASSERT_NE (rowHolder, nullptr);

    const auto moveOver = [&] (int row, float y)
    {
        // Finds the row component under x 20, just inside the top of that row's band, so the event
        // can be made in that component's own coordinates.
        auto* rowComponent = rowHolder->getComponentAt (20, row * 28 + 1);
        ASSERT_TRUE (rowComponent != nullptr && rowComponent != rowHolder);
        list.mouseMove (makeMouseEvent (*rowComponent, {20.0f, y}));
    };

    // y is measured inside the row component, so 5 and 27 both stay in row 1 and 0 falls in row 2.
    // The hovered row follows the component the event lands in.
    moveOver (1, 5.0f);
    EXPECT_EQ (list.hoveredRow, 1);
    moveOver (1, 27.0f);
    EXPECT_EQ (list.hoveredRow, 1);
    moveOver (2, 0.0f);
    EXPECT_EQ (list.hoveredRow, 2);

    // A drag in the list's own coordinates at y 94 falls in row 3, which spans 84 to 111.
    list.mouseDrag (makeMouseEvent (list, {20.0f, 3 * 28 + 10.0f}));
    EXPECT_EQ (list.hoveredRow, 3);

    // Past the right edge the hover clears, even though y lies within a row.
    list.mouseMove (makeMouseEvent (list, {(float) list.getWidth() + 5.0f, 10.0f}));
    EXPECT_EQ (list.hoveredRow, -1) << "outside the list's width";

    moveOver (4, 10.0f);
    // Leaving the list clears the hover, whichever row it was on.
    list.mouseExit (makeMouseEvent (list, {20.0f, 10.0f}));
    EXPECT_EQ (list.hoveredRow, -1);
}
