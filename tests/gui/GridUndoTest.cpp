// The grid's edits as a user makes them, undone and redone with the keys and the grid's menu;
// paste lands at the selection's top-left cell.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>

#include "convert/ui/CInputTypeDlg.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"

namespace {

// Public, so the table of edits below can work the page.
class GridUndo : public ::testing::Test {
public:
    // The fill via SetTextMatrix is not part of the undo history, and MarkSaved clears the unsaved
    // flag. Each test therefore starts from a saved grid with nothing to undo, so one undo later
    // disables Undo.
    void SetUp() override {
        SettingsStore::CreateSettingsKeys();
        page.resize(900, 560);
        page.show();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        for (int row = 1; row <= 4; ++row) {
            for (int col = 1; col <= 3; ++col) {
                page.Grid().SetTextMatrix(row, col, QStringLiteral("r%1c%2").arg(row).arg(col));
            }
        }
        page.Grid().EditState().MarkSaved();
        grid()->setFocus();
    }

    GridView* grid() const { return page.GridWidget(); }
    QModelIndex Cell(int row, int col) { return page.Grid().index(row - 1, col); }
    // The snapshot is the row count, then every cell in row order, including titles and row
    // numbers. Comparing two snapshots catches both added rows and any changed cell.
    QStringList Cells() {
        QStringList cells{QString::number(page.Grid().Rows())};
        for (int row = 0; row < page.Grid().Rows(); ++row) {
            for (int col = 0; col < page.Grid().Cols(); ++col) {
                cells.append(page.Grid().TextMatrix(row, col));
            }
        }
        return cells;
    }
    void SelectBlock(int top, int left, int bottom, int right) {
        grid()->setCurrentIndex(Cell(top, left));
        grid()->selectionModel()->select(QItemSelection(Cell(top, left), Cell(bottom, right)),
                                         QItemSelectionModel::ClearAndSelect);
    }
    // Shift+arrows from (row, col), as a user selects a block: the current cell ends at the
    // far corner.
    void SelectWithKeys(int row, int col, int down, int right) {
        // For example, SelectWithKeys(2, 1, 1, 1) selects (2,1) to (3,2) and leaves the current
        // cell at (3,2).
        grid()->setCurrentIndex(Cell(row, col));
        for (int i = 0; i < down; ++i) {
            QTest::keyClick(grid(), Qt::Key_Down, Qt::ShiftModifier);
        }
        for (int i = 0; i < right; ++i) {
            QTest::keyClick(grid(), Qt::Key_Right, Qt::ShiftModifier);
        }
    }

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CDataPage page{desktop};
};

TEST_F(GridUndo, PasteGoesToTheSelectionsTopLeftCellWhereverTheCurrentCellEnded) {
    QApplication::clipboard()->setText(QStringLiteral("A\tB\nC\tD\n"));
    SelectWithKeys(2, 1, 1, 1);
    ASSERT_EQ(grid()->currentIndex(), Cell(3, 2));
    QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
    // The 2x2 block lands at (2,1), the selection's top-left cell, and not at the current cell
    // (3,2).
    EXPECT_EQ(page.Grid().TextMatrix(2, 1), "A");
    EXPECT_EQ(page.Grid().TextMatrix(2, 2), "B");
    EXPECT_EQ(page.Grid().TextMatrix(3, 1), "C");
    EXPECT_EQ(page.Grid().TextMatrix(3, 2), "D");
    EXPECT_EQ(page.Grid().TextMatrix(3, 3), "r3c3") << "the neighbour is untouched";
    EXPECT_EQ(page.Grid().TextMatrix(4, 2), "r4c2");
}

// The name is used as the test name and in the expected Redo text; make performs the edit on the
// fixture.
struct UserEdit {
    const char* name;
    std::function<void(GridUndo&)> make;
};

// Lets gtest print a parameter by its name in failure messages.
void PrintTo(const UserEdit& edit, std::ostream* out) {
    *out << edit.name;
}

class GridUndoByKeys : public GridUndo, public ::testing::WithParamInterface<UserEdit> {};

TEST_P(GridUndoByKeys, CtrlZTakesTheEditBackAndCtrlShiftZOrCtrlYRedoesIt) {
    const QStringList before = Cells();
    GetParam().make(*this);
    // Typing and Import change the grid through the event loop, so the test waits for any change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Cells() != before; }, 2000));
    const QStringList after = Cells();
    EXPECT_TRUE(page.Grid().EditState().HasUnsavedChanges());
    // A closed dialog leaves the offscreen platform without an active window.
    QApplication::setActiveWindow(&page);
    grid()->setFocus();

    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    // Undoing the only edit returns to the saved point, so the unsaved flag clears too.
    EXPECT_EQ(Cells(), before);
    EXPECT_FALSE(page.Grid().EditState().HasUnsavedChanges());
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Cells(), after);
    // Undo again, so that Ctrl+Y has an edit to redo.
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Cells(), after);

    // The grid's menu holds the same commands.
    page.UndoAction()->trigger();
    EXPECT_EQ(Cells(), before);
    // Only one edit was in the history, so after one undo there is nothing more to undo.
    EXPECT_FALSE(page.UndoAction()->isEnabled());
    // For example, "&Redo Paste" for the Paste edit.
    EXPECT_EQ(page.RedoAction()->text(), QStringLiteral("&Redo ") + GetParam().name);
    page.RedoAction()->trigger();
    EXPECT_EQ(Cells(), after);
}

// Each edit's name becomes the test name suffix, so the names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    EveryEdit, GridUndoByKeys,
    ::testing::Values(UserEdit{"Typing",
                               [](GridUndo& test) {
                                   test.grid()->setCurrentIndex(test.Cell(2, 2));
                                   QTest::keyClick(test.grid(), 'Q');
                                   // The editor opened by 'Q' holds the focus, so Return goes to
                                   // it and commits the text.
                                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                               }},
                      UserEdit{"Delete",
                               [](GridUndo& test) {
                                   test.SelectBlock(1, 1, 3, 2);
                                   QTest::keyClick(test.grid(), Qt::Key_Delete);
                               }},
                      // Past the grid's end: rows are added, and go again on undo.
                      UserEdit{"Paste",
                               [](GridUndo& test) {
                                   QApplication::clipboard()->setText(QStringLiteral("X\nY\nZ\n"));
                                   // The three lines go to rows 23, 24 and 25.
                                   test.grid()->setCurrentIndex(test.Cell(23, 1));
                                   QTest::keyClick(test.grid(), Qt::Key_V, Qt::ControlModifier);
                               }},
                      UserEdit{"Import",
                               [](GridUndo& test) {
                                   test.dir.WriteFile(QStringLiteral("points.txt"),
                                                      "P1,10,20,30\r\n");
                                   test.desktop.openAnswers = {test.dir.FilePath("points.txt")};
                                   // The timer fires once the import dialog's modal loop is
                                   // running. It clicks Browse, which takes the queued file, then
                                   // OK. A failed ASSERT only leaves this lambda.
                                   QTimer::singleShot(0, [] {
                                       auto* dialog = qobject_cast<CInputTypeDlg*>(
                                           QApplication::activeModalWidget());
                                       ASSERT_NE(dialog, nullptr);
                                       QTest::mouseClick(dialog->findChild<QPushButton*>(
                                                             QStringLiteral("browseButton")),
                                                         Qt::LeftButton);
                                       QTest::mouseClick(dialog->findChild<QPushButton*>(
                                                             QStringLiteral("okButton")),
                                                         Qt::LeftButton);
                                   });
                                   test.page.ImportCoordinates();
                               }}),
    [](const ::testing::TestParamInfo<UserEdit>& test) { return std::string(test.param.name); });

// Open, Clear and a download start a new document: nothing of the grid before can come back.
TEST_F(GridUndo, OpenAndClearEmptyTheHistory) {
    grid()->setCurrentIndex(Cell(1, 1));
    QTest::keyClick(grid(), Qt::Key_Delete);
    ASSERT_TRUE(page.UndoAction()->isEnabled());
    // The undo text names the last edit.
    EXPECT_EQ(page.UndoAction()->text(), "&Undo Delete");
    dir.WriteFile(QStringLiteral("grid.txt"), "C,1,STN\r\n");
    desktop.askAnswers = {QStringLiteral("Discard")};
    desktop.openAnswers = {dir.FilePath(QStringLiteral("grid.txt"))};
    // "Discard" answers the question about the unsaved delete. The file's fields fill columns 1 to
    // 3, so "STN" lands in column 3.
    page.OpenGridFile();
    ASSERT_EQ(page.Grid().TextMatrix(1, 3), "STN");
    EXPECT_FALSE(page.UndoAction()->isEnabled());
    // After Open, Ctrl+Z has nothing to take back.
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page.Grid().TextMatrix(1, 3), "STN");

    grid()->setCurrentIndex(Cell(1, 3));
    QTest::keyClick(grid(), Qt::Key_Delete);
    ASSERT_TRUE(page.UndoAction()->isEnabled());
    desktop.askAnswers = {QStringLiteral("Discard")};
    // Clear, too, leaves nothing to undo.
    page.OnClear();
    EXPECT_FALSE(page.UndoAction()->isEnabled());
}

}  // namespace
