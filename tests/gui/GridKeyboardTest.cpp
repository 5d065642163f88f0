// The data page without a mouse: Tab, F2 and typing, Delete, copy and paste, the context menu
// key, Ctrl+O / Ctrl+S and the buttons' access letters, Enter in the Download dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"
#include "transfer/ui/CDownloadDlg.h"

namespace {

// Fixture that builds a data page on a scripted desktop. The page is declared last, so it is
// constructed after `desktop`, which it holds, and destroyed before it.
class GridKeyboardTest : public ::testing::Test {
protected:
    // The window is shown and made active because key presses and `QApplication::focusWidget()`
    // only behave as for a user in the active window. A failed ASSERT here stops the test body
    // from running.
    void SetUp() override {
        SettingsStore::CreateSettingsKeys();
        page.resize(900, 560);
        page.show();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        grid()->setFocus();
    }

    GridView* grid() const { return page.GridWidget(); }
    // Finds a button by object name. It returns nullptr when no button has that name, so a missing
    // button shows up as a failed EXPECT_EQ.
    QPushButton* Button(const char* name) const {
        return page.findChild<QPushButton*>(QLatin1String(name));
    }
    // View index of grid cell (row, col), row 0 being the titles.
    QModelIndex Cell(int row, int col) { return page.Grid().index(row - 1, col); }
    void SelectBlock(int top, int left, int bottom, int right) {
        // The current index is set first because moving it can change the selection.
        // ClearAndSelect then replaces that selection with exactly the block, which may include
        // column 0, the row numbers.
        grid()->setCurrentIndex(Cell(top, left));
        grid()->selectionModel()->select(QItemSelection(Cell(top, left), Cell(bottom, right)),
                                         QItemSelectionModel::ClearAndSelect);
    }
    // The open editor (a closed one lingers until deleted later).
    QLineEdit* Editor() const {
        // All line edits with that name are searched, and the first visible one wins. The result
        // is nullptr when no editor is open.
        for (QLineEdit* editor : grid()->findChildren<QLineEdit*>(QStringLiteral("m_cellEdit"))) {
            if (editor->isVisible()) {
                return editor;
            }
        }
        return nullptr;
    }

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CDataPage page{desktop};
};

TEST_F(GridKeyboardTest, TabLeavesTheGridForTheButtonsAndComesBack) {
    QTest::keyClick(grid(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Button("downloadButton"));
    for (const char* next :
         {"uploadButton", "closeButton", "openButton", "saveButton", "clearButton"}) {
        // Each Tab goes to whatever widget has focus now, so the loop follows the real focus
        // chain: download, upload, close, open, save, clear, then back to the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Button(next)) << next;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid());
    QTest::keyClick(grid(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Button("clearButton"));
}

TEST_F(GridKeyboardTest, F2AndTypingEditTheCellAndEnterDownloadsOnlyOutsideTheEditor) {
    page.Grid().SetTextMatrix(2, 2, QStringLiteral("old"));
    grid()->setCurrentIndex(Cell(2, 2));
    QTest::keyClick(grid(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "old");
    // Escape closes the editor without handing its text back, so "old" remains.
    QTest::keyClick(Editor(), Qt::Key_Escape);
    EXPECT_EQ(page.Grid().TextMatrix(2, 2), "old");

    int dialogs = 0;
    QTimer poll;
    poll.setInterval(10);
    // Any modal dialog is counted and rejected, so a Download dialog opened inside a key press
    // neither blocks the test nor goes unnoticed. The 10 ms timer still fires inside the dialog's
    // own event loop.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
        }
    });
    poll.start();
    // Typing replaces the cell, as in a spreadsheet; Enter only ends the editing.
    QTest::keyClick(grid(), 'P');
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "P");  // the old text is gone
    // The typed "9" is appended to the "P" already in the editor, giving "P9".
    QTest::keyClicks(Editor(), QStringLiteral("9"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    // The editor hands its text over from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.Grid().TextMatrix(2, 2) == "P9"; }, 2000));
    // A few poll ticks pass, so a dialog wrongly opened by the Return in the editor would have
    // been counted.
    QTest::qWait(50);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(page.Grid().EditState().HasUnsavedChanges());

    // The scripted answer is queued for the question the page may ask about the unsaved "P9"
    // before it downloads.
    desktop.askAnswers = {QStringLiteral("Discard")};
    QTest::keyClick(grid(), Qt::Key_Return);  // no cell being edited: Download
    // This is checked with no wait: the dialog ran modally inside keyClick, and the poll rejected
    // it there.
    EXPECT_EQ(dialogs, 1);
}

// A cell still being typed is not lost: Ctrl+S saves it, closing the window asks about it.
TEST_F(GridKeyboardTest, ACellBeingTypedCountsForSaveAndForTheQuestion) {
    grid()->setCurrentIndex(Cell(1, 2));
    QTest::keyClick(grid(), 'Q');
    ASSERT_NE(Editor(), nullptr);
    desktop.askAnswers = {QStringLiteral("Cancel")};
    // The editor is still open with "Q" uncommitted. Closing still asks one question, Cancel keeps
    // the page open, and the cell then holds "Q".
    EXPECT_FALSE(page.MayClose());
    EXPECT_EQ(desktop.questions.size(), 1);
    EXPECT_EQ(page.Grid().TextMatrix(1, 2), "Q");

    grid()->setCurrentIndex(Cell(1, 3));
    QTest::keyClick(grid(), 'R');
    ASSERT_NE(Editor(), nullptr);
    desktop.saveAnswers = {dir.FilePath(QStringLiteral("typed.txt"))};
    // Ctrl+S is pressed inside the open editor, so the text "R" must be committed before the save.
    QTest::keyClick(Editor(), Qt::Key_S, Qt::ControlModifier);
    // Columns 1 to 3 of row 1 are joined with commas: empty, "Q", "R". Column 0 is not written,
    // and no other row appears.
    EXPECT_EQ(ReadFileBytes(dir.FilePath(QStringLiteral("typed.txt"))), ",Q,R\r\n");
    EXPECT_FALSE(page.Grid().EditState().HasUnsavedChanges());
}

TEST_F(GridKeyboardTest, DeleteEmptiesTheSelectedCellsButNotTheRowNumbers) {
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 3; ++col) {
            page.Grid().SetTextMatrix(row, col, QStringLiteral("x"));
        }
    }
    // The block spans rows 1 to 2 and columns 0 to 2. Delete empties columns 1 and 2 only, and the
    // cells just outside, (1,3) and (3,1), keep "x".
    SelectBlock(1, 0, 2, 2);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(page.Grid().TextMatrix(1, 0), "1");
    EXPECT_EQ(page.Grid().TextMatrix(1, 1), "");
    EXPECT_EQ(page.Grid().TextMatrix(2, 2), "");
    EXPECT_EQ(page.Grid().TextMatrix(1, 3), "x");
    EXPECT_EQ(page.Grid().TextMatrix(3, 1), "x");
    EXPECT_TRUE(page.Grid().EditState().HasUnsavedChanges());
}

TEST_F(GridKeyboardTest, CopyAndPasteWithASpreadsheetsTabSeparatedText) {
    // As a spreadsheet puts two rows of three cells on the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("P1\t100.5\t200\r\nP2\t101\t201\r\n"));
    grid()->setCurrentIndex(Cell(5, 2));
    QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
    // The paste is anchored at (5,2): row 5 gets P1, 100.5 and 200 in columns 2 to 4, and row 6
    // gets P2, 101 and 201. Column 5 stays empty, so no extra column is made.
    EXPECT_EQ(page.Grid().TextMatrix(5, 2), "P1");
    EXPECT_EQ(page.Grid().TextMatrix(5, 4), "200");
    EXPECT_EQ(page.Grid().TextMatrix(6, 3), "101");
    EXPECT_EQ(page.Grid().TextMatrix(6, 5), "");
    EXPECT_TRUE(page.Grid().EditState().HasUnsavedChanges());

    SelectBlock(5, 2, 6, 4);
    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
    // Copy gives the same tab-separated cells but ends each line with "\n" only.
    EXPECT_EQ(QApplication::clipboard()->text(), "P1\t100.5\t200\nP2\t101\t201\n");
}

TEST_F(GridKeyboardTest, ShiftF10OpensTheGridsContextMenu) {
    QStringList offered;
    // The list is read right after the key press, so this relies on the menu running its own loop
    // until this timer collects its entries and closes it.
    QTimer::singleShot(50, &page, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    offered.append(action->text());
                }
            }
            menu->close();
        }
    });
    grid()->setCurrentIndex(Cell(3, 2));
    QTest::keyClick(grid(), Qt::Key_F10, Qt::ShiftModifier);
    // Texts keep their "&" access marks. "D&&A" is a literal ampersand.
    EXPECT_EQ(offered, QStringList({"&Undo", "&Redo", "Coor &Export", "D&&A Export", "Angle Export",
                                    "Coor &Import"}));
}

TEST_F(GridKeyboardTest, CtrlOCtrlSAndTheButtonsAccessLetters) {
    // "&" marks the access letter: D for Download, L for Clear.
    EXPECT_EQ(Button("downloadButton")->text(), "&Download");
    EXPECT_EQ(Button("clearButton")->text(), "C&lear");

    QTest::keyClick(grid(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(desktop.saveRequests.size(), 1);
    QTest::keyClick(grid(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(desktop.openRequests.size(), 1);

    // An access letter clicks its button (after the button's short press animation).
    QTest::keyClick(grid(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.saveRequests.size() == 2; }, 2000));
    page.Grid().SetTextMatrix(1, 2, QStringLiteral("x"));
    // Alt+L goes to whatever has focus after Alt+S. The wait covers the button's press animation
    // before it clicks.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);  // Clear
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.Grid().TextMatrix(1, 2).isEmpty(); }, 2000));
}

// No settings keys are created here; each test builds its own dialog.
class DownloadDialogEnter : public ::testing::Test {
protected:
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
};

TEST_F(DownloadDialogEnter, EnterIsOkUnlessBrowseHasTheFocus) {
    CDownloadDlg dialog(desktop);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* browse = dialog.findChild<QPushButton*>(QStringLiteral("browseButton"));
    browse->setFocus();
    // Return on the focused Browse button runs Browse (one save request) and leaves the dialog
    // open, rather than accepting it.
    QTest::keyClick(browse, Qt::Key_Return);
    EXPECT_EQ(desktop.saveRequests.size(), 1);
    EXPECT_TRUE(dialog.isVisible());

    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("savePathEdit"));
    box->setFocus();
    // Return in the path box accepts the dialog. The request count stays 1, so Browse did not run
    // again.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(desktop.saveRequests.size(), 1);
}

}  // namespace
