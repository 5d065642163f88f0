// Undo and redo of grid edits: every kind of edit comes back exactly, the unsaved mark follows,
// a change outside the history empties it, and a step keeps only the rows it touched.
#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <ostream>

#include "convert/CoordinateImport.h"
#include "grid/GridClipboard.h"
#include "grid/GridHistory.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"

namespace {

// Everything a step may change: every cell (titles included), the row count, the widths.
struct GridImage {
    int rows = 0;
    QStringList cells;
    std::vector<int> widths;
    // The defaulted == compares the row count, every cell and the widths, so any change a step
    // makes shows up as a difference.
    bool operator==(const GridImage&) const = default;
};

// Reads every cell row by row, titles in row 0 and row numbers in column 0 included.
GridImage Image(const GridModel& grid) {
    GridImage image{grid.Rows(), {}, grid.ColWidths()};
    for (int row = 0; row < grid.Rows(); ++row) {
        for (int col = 0; col < grid.Cols(); ++col) {
            image.cells.append(grid.TextMatrix(row, col));
        }
    }
    return image;
}

// The history is built before this runs. ClearAndReset happens outside any step, so it leaves the
// history empty. MarkSaved then makes this filled grid the saved state that undo must return to.
void FillSurvey(GridModel& grid) {
    GridLayout::ClearAndReset(grid);
    const QStringList rows[] = {{"C", "1", "STN", "1000", "2000", "50", "1.5"},
                                {"E", "2", "", "90", "45", "1.5", "100"},
                                {"E", "3", "TREE", "91", "46", "1.5", "101"}};
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 7; ++col) {
            grid.SetTextMatrix(row, col, rows[row - 1].at(col - 1));
        }
    }
    grid.EditState().MarkSaved();
}

struct EditCase {
    const char* name;
    std::function<void(GridModel&)> edit;
};

void PrintTo(const EditCase& edit, std::ostream* out) {
    *out << edit.name;
}

class GridHistoryEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(GridHistoryEdits, UndoGivesBackTheGridBeforeAndRedoTheGridAfter) {
    GridModel grid;
    GridHistory history(grid);
    FillSurvey(grid);
    const GridImage before = Image(grid);
    {
        // The step covers the edit made while it is in scope. The closing brace ends the step
        // before the checks below look at the history.
        GridHistory::Step step(history, QString::fromLatin1(GetParam().name));
        GetParam().edit(grid);
    }
    const GridImage after = Image(grid);
    ASSERT_NE(after, before);
    ASSERT_TRUE(history.CanUndo());
    EXPECT_EQ(history.UndoName(), GetParam().name);
    EXPECT_TRUE(grid.EditState().HasUnsavedChanges());

    // The image before the step was the saved one, so undoing all the way back must clear the
    // unsaved mark.
    history.Undo();
    EXPECT_EQ(Image(grid), before);
    EXPECT_FALSE(grid.EditState().HasUnsavedChanges()) << "back to what was saved";
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.RedoName(), GetParam().name);

    // Redoing and undoing again checks that a step can be applied more than once in each
    // direction.
    history.Redo();
    EXPECT_EQ(Image(grid), after);
    EXPECT_TRUE(grid.EditState().HasUnsavedChanges());
    history.Undo();
    EXPECT_EQ(Image(grid), before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfEdit, GridHistoryEdits,
    ::testing::Values(EditCase{"Typing",
                               [](GridModel& grid) {
                                   // Model row 1 is matrix row 2, so this changes the second
                                   // survey row's fourth cell from "91" to "90.5".
                                   grid.setData(grid.index(1, 4), QStringLiteral("90.5"),
                                                Qt::EditRole);
                               }},
                      EditCase{"Delete",
                               [](GridModel& grid) {
                                   GridClipboard::Erase(grid, {1, 2, 3, 5});
                               }},
                      // Past the last row: the grid grows, and shrinks back on undo.
                      EditCase{"Paste",
                               [](GridModel& grid) {
                                   // Four rows pasted from model row 23 reach past the current
                                   // last row.
                                   GridClipboard::Paste(grid, 23, 2,
                                                        QStringLiteral("A\tB\nC\tD\nE\tF\nG\tH\n"));
                               }},
                      // Headings, widths and every row replaced.
                      EditCase{"Import",
                               [](GridModel& grid) {
                                   CoordinateImport::Import("P1,10,20,30\r\nP2,11,21,31\r\n", 0,
                                                            grid);
                               }},
                      EditCase{"Fewer rows", [](GridModel& grid) { grid.SetRows(3); }}),
    [](const ::testing::TestParamInfo<EditCase>& test) {
        // Spaces are removed because gtest names must be identifiers: "Fewer rows" becomes
        // "Fewerrows".
        QString name = QString::fromLatin1(test.param.name);
        return name.remove(u' ').toStdString();
    });

TEST(GridHistory, ANewEditDropsWhatCouldBeRedoneAndAStepThatChangesNothingIsNotKept) {
    GridModel grid;
    GridHistory history(grid);
    FillSurvey(grid);
    {
        GridHistory::Step step(history, QStringLiteral("Typing"));
        grid.setData(grid.index(0, 2), QStringLiteral("P9"), Qt::EditRole);
    }
    history.Undo();
    ASSERT_TRUE(history.CanRedo());
    {
        GridHistory::Step step(history, QStringLiteral("Delete"));
        // Starting a new step after an undo drops the step that could have been redone, so one
        // step is left.
        GridClipboard::Erase(grid, {2, 2, 2, 2});
    }
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.StepCount(), 1);
    {
        GridHistory::Step step(history, QStringLiteral("Paste"));
        // Cell (1, 1) already holds C, so nothing changes and the step is thrown away. StepCount
        // stays 1 and "Delete" is still the step to undo.
        GridClipboard::Paste(grid, 1, 1, QStringLiteral("C"));  // the cell holds C already
    }
    EXPECT_EQ(history.StepCount(), 1);
    EXPECT_EQ(history.UndoName(), "Delete");
}

// A download, Open or Clear changes the grid outside any step: a new document, no history.
TEST(GridHistory, AChangeOutsideAStepEmptiesTheHistory) {
    GridModel grid;
    GridHistory history(grid);
    FillSurvey(grid);
    {
        GridHistory::Step step(history, QStringLiteral("Typing"));
        grid.setData(grid.index(0, 2), QStringLiteral("P9"), Qt::EditRole);
    }
    ASSERT_TRUE(history.CanUndo());
    // ClearAndReset runs outside any step, so it empties the history and frees its memory.
    GridLayout::ClearAndReset(grid);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.ByteSize(), 0u);
}

// Saving after an edit makes that state the clean one: undoing it is unsaved again.
TEST(GridHistory, TheSavedMarkFollowsUndoAndRedo) {
    GridModel grid;
    GridHistory history(grid);
    FillSurvey(grid);
    {
        GridHistory::Step step(history, QStringLiteral("Typing"));
        grid.setData(grid.index(0, 2), QStringLiteral("P9"), Qt::EditRole);
    }
    // Marking the grid saved now makes the state after the step the saved one, not the state
    // before it.
    grid.EditState().MarkSaved();
    history.Undo();
    EXPECT_TRUE(grid.EditState().HasUnsavedChanges());
    history.Redo();
    EXPECT_FALSE(grid.EditState().HasUnsavedChanges());
}

// One typed cell in a grid of 100,000 records keeps one row, not the grid.
TEST(GridHistory, AStepKeepsOnlyTheRowsItTouched) {
    GridModel grid;
    GridHistory history(grid);
    // 100,001 rows are the title row plus 100,000 records. SetRowTexts writes the seven cells of
    // each record from column 1.
    grid.SetRows(100001);
    for (int row = 1; row <= 100000; ++row) {
        const QString number = QString::number(row);
        const QStringView cells[] = {u"E",       number,   u"CODE",   u"90.1234",
                                     u"45.0000", u"1.500", u"123.456"};
        grid.SetRowTexts(row, 1, cells);
    }
    {
        GridHistory::Step step(history, QStringLiteral("Typing"));
        // Model row 49999 is record row 50000. The step stores only that row, which keeps its size
        // under 1 KiB, where a copy of the whole grid would be far larger.
        grid.setData(grid.index(49999, 7), QStringLiteral("124.000"), Qt::EditRole);
    }
    EXPECT_LT(history.ByteSize(), 1024u);
    history.Undo();
    EXPECT_EQ(grid.TextMatrix(50000, 7), "123.456");
}

TEST(GridHistory, TheOldestStepsGoPastTheLimitsButTheNewestStays) {
    GridModel grid;
    GridHistory history(grid);
    FillSurvey(grid);
    // Steps 0 to 4 set the cell to "0" through "4". With room for three steps, 0 and 1 are
    // dropped. Three undos therefore stop at the value written by step 1, which is "1".
    history.SetLimits(3, GridHistory::kDefaultByteLimit);
    for (int i = 0; i < 5; ++i) {
        GridHistory::Step step(history, QStringLiteral("Typing %1").arg(i));
        grid.setData(grid.index(0, 2), QString::number(i), Qt::EditRole);
    }
    EXPECT_EQ(history.StepCount(), 3);
    history.Undo();
    history.Undo();
    history.Undo();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(grid.TextMatrix(1, 2), "1");

    // A byte limit of 1 can hold no step. The redo brings back step 2, and the new step then drops
    // the remaining redo step and, by the limit, every older step. Only "Last" is kept.
    history.SetLimits(10, 1);  // no room at all: the newest step is still kept
    history.Redo();
    {
        GridHistory::Step step(history, QStringLiteral("Last"));
        grid.setData(grid.index(0, 2), QStringLiteral("x"), Qt::EditRole);
    }
    EXPECT_EQ(history.StepCount(), 1);
    EXPECT_EQ(history.UndoName(), "Last");
}

}  // namespace
