/*
 * Exercises the data page on a scripted desktop: button and group captions, which fall back to
 * built-in texts and are replaced key by key from a COM_LANGUAGE.ini written into the current
 * folder; the 25-row grid layout it starts with and restores on Clear; cell editing through the
 * line editor a double-click opens; fixed cells refusing that editor; and the context menu. Each
 * test builds its own CDataPage from the fixture's desktop. The interactive tests show the page
 * and wait until it is exposed before clicking at positions taken from the view.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"

namespace {

// The caption as shown: the access letter's '&' only underlines.
QString ButtonText(const CDataPage& page, const char* name) {
    return page.findChild<QPushButton*>(QString::fromLatin1(name))->text().remove(u'&');
}

// Returns the group title as stored, with no '&' stripping, unlike the button helper.
QString GroupTitle(const CDataPage& page, const char* name) {
    return page.findChild<QGroupBox*>(QString::fromLatin1(name))->title();
}

// Checks the layout a fresh or cleared page must have: row 0 holds eight titles with their leading
// spaces, rows 1 to 24 are numbered in column 0, and every other data cell is empty. For example,
// row 24 must read "24" in column 0 and "" in each later column. The ASSERT on the row count
// returns only from this helper, so the calling test goes on with its own checks.
void ExpectDownloadLayout(const GridModel& grid) {
    const QStringList titles = {"NUM",      "mark",     "   PT#",   "  PCode",
                                "   data1", "   data2", "   data3", "   data4"};
    // Widths are in twips; the view converts them to pixels, as the grid test shows for column 2
    // at 1550.
    const QList<int> widths = {400, 500, 1550, 1550, 1250, 1250, 1250, 1250};
    ASSERT_EQ(grid.Rows(), 25);
    // Titles and widths are checked for the first eight columns only; the emptiness loop below
    // covers every column the grid reports.
    for (int col = 0; col < titles.size(); ++col) {
        EXPECT_EQ(grid.TextMatrix(0, col), titles[col]) << "column " << col;
        EXPECT_EQ(grid.ColWidth(col), widths[col]) << "column " << col;
    }
    for (int row = 1; row < 25; ++row) {
        EXPECT_EQ(grid.TextMatrix(row, 0), QString::number(row));
        for (int col = 1; col < grid.Cols(); ++col) {
            EXPECT_TRUE(grid.TextMatrix(row, col).isEmpty()) << row << "," << col;
        }
    }
}

class DataPageTest : public ::testing::Test {
protected:
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
};

TEST_F(DataPageTest, DefaultTextsWithoutInterfaceFile) {
    CDataPage page(desktop);
    EXPECT_EQ(ButtonText(page, "downloadButton"), "Download");
    EXPECT_EQ(ButtonText(page, "uploadButton"), "Upload");
    EXPECT_EQ(ButtonText(page, "closeButton"), "Close");
    EXPECT_EQ(ButtonText(page, "openButton"), "Open");
    EXPECT_EQ(ButtonText(page, "saveButton"), "Save");
    EXPECT_EQ(ButtonText(page, "clearButton"), "Clear");
    EXPECT_EQ(GroupTitle(page, "comGroup"), "Data from Com");
    EXPECT_EQ(GroupTitle(page, "fileGroup"), "Data from disk");
}

// The file's [DownLoad] section sets only Upload and Com, so Download and the disk group keep
// their defaults. The bytes are UTF-8, and the non-ASCII group title must come back intact.
TEST_F(DataPageTest, InterfaceFileChangesOnlyItsKeys) {
    dir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"),
                  QStringLiteral("[DownLoad]\nUpload=Send\nCom=串口数据\n").toUtf8());
    CDataPage page(desktop);
    EXPECT_EQ(ButtonText(page, "uploadButton"), "Send");
    EXPECT_EQ(GroupTitle(page, "comGroup"), QStringLiteral("串口数据"));
    EXPECT_EQ(ButtonText(page, "downloadButton"), "Download");
    EXPECT_EQ(GroupTitle(page, "fileGroup"), "Data from disk");
}

// The grid is grown to 40 rows, given a changed title, a cell past row 24 and a shrunken column
// width. Clear must undo all of these, including the extra rows.
TEST_F(DataPageTest, GridLayoutAfterStartAndAfterClear) {
    CDataPage page(desktop);
    ExpectDownloadLayout(page.Grid());
    // Column widths reach the view in pixels at the screen's resolution.
    GridView* view = page.GridWidget();
    // Column 2's header section, measured in pixels, must equal its 1550 twips converted at this
    // screen's resolution.
    EXPECT_EQ(view->horizontalHeader()->sectionSize(2), view->TwipsToPixels(1550));

    page.Grid().SetRows(40);
    page.Grid().SetTextMatrix(0, 1, QStringLiteral("Pt#"));
    page.Grid().SetTextMatrix(30, 3, QStringLiteral("record"));
    page.Grid().SetColWidth(2, 99);
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("clearButton")), Qt::LeftButton);
    ExpectDownloadLayout(page.Grid());
}

TEST_F(DataPageTest, CellEditorWritesIntoTheDoubleClickedCell) {
    CDataPage page(desktop);
    page.resize(800, 500);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.Grid().SetTextMatrix(3, 2, QStringLiteral("old"));

    GridView* view = page.GridWidget();
    // Model rows sit one below TextMatrix rows, because TextMatrix row 0 is the title row shown in
    // the header. TextMatrix row 3 is therefore model row 2.
    const QRect cell = view->visualRect(page.Grid().index(3 - 1, 2));
    // A single click selects the cell before the double click opens the editor on it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    auto* editor = view->findChild<QLineEdit*>(QStringLiteral("m_cellEdit"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "old");
    // The old text starts out fully selected, so typing replaces it: the result is "P-17", not
    // "oldP-17".
    EXPECT_EQ(editor->selectedText(), "old");

    QTest::keyClicks(editor, QStringLiteral("P-17"));
    // Clicking elsewhere takes the focus away, which commits the text.
    page.findChild<QPushButton*>(QStringLiteral("saveButton"))->setFocus();
    // Lets the focus change be delivered so the editor commits before the grid is read.
    QApplication::processEvents();
    EXPECT_EQ(page.Grid().TextMatrix(3, 2), "P-17");
    // The commit reaches only the double-clicked cell; its right-hand neighbour stays empty.
    EXPECT_EQ(page.Grid().TextMatrix(3, 3), "");
}

TEST_F(DataPageTest, FixedCellsAreNotEdited) {
    CDataPage page(desktop);
    page.resize(800, 500);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    GridView* view = page.GridWidget();

    // The row-number column.
    const QRect number = view->visualRect(page.Grid().index(4, 0));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, number.center());
    EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("m_cellEdit")), nullptr);
    // The title row.
    QHeaderView* header = view->horizontalHeader();
    // Double-clicks 5 pixels into header section 2, on the "   PT#" title.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("m_cellEdit")), nullptr);
    EXPECT_EQ(page.Grid().TextMatrix(5, 0), "5");
    EXPECT_EQ(page.Grid().TextMatrix(0, 2), "   PT#");
}

TEST_F(DataPageTest, ContextMenuOffersUndoRedoAndTheFiveCommands) {
    CDataPage page(desktop);
    page.show();
    QStringList items;
    // The menu runs its own modal loop inside sendEvent. This zero-delay timer fires in that loop,
    // reads the actions and closes the menu so that sendEvent returns. If no popup is active,
    // items stays empty and the comparison below fails.
    QTimer::singleShot(0, &page, [&items] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            // Separators are recorded as "-". Texts keep their '&', which is why the expected list
            // has "&Undo" and "D&&A Export".
            items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            page.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&page, &event);
    EXPECT_EQ(items, QStringList({"&Undo", "&Redo", "-", "Coor &Export", "D&&A Export",
                                  "Angle Export", "-", "Coor &Import"}));
}

}  // namespace
