// The main window's status bar after an export, the folders file choosers start in, and the
// window's layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "app/CDUNEView.h"
#include "app/CMainFrame.h"
#include "app/MainStatusBar.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"
#include "transfer/ui/CDownloadDlg.h"
#include "transfer/ui/CMSFlexGrid.h"

namespace {

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.show();
        GridModel& grid = Page()->Grid();
        const char* const rows[][7] = {{"C", "1", "STN", "1000", "2000", "50", "1.5"},
                                       {"E", "2", "", "90", "90", "1.5", "100"}};
        for (int row = 1; row <= 2; ++row) {
            for (int col = 1; col <= 7; ++col) {
                grid.SetTextMatrix(row, col, QString::fromLatin1(rows[row - 1][col - 1]));
            }
        }
    }
    CDataPage* Page() const { return frame.View()->DataPage(); }
    MainStatusBar* Bar() const { return frame.StatusBar(); }
    QPushButton* OpenFolder() const {
        return Bar()->findChild<QPushButton*>(QStringLiteral("openFolderButton"));
    }

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CMainFrame frame{desktop};
};

TEST_F(StatusBarTest, SaysWhatWasWrittenAndOpensItsFolder) {
    EXPECT_TRUE(Bar()->Message().isEmpty());
    EXPECT_FALSE(OpenFolder()->isVisible());

    const QString path = dir.FilePath(QStringLiteral("da.txt"));
    desktop.saveAnswers = {path};
    Page()->ExportDistanceAngle();
    ASSERT_EQ(desktop.openedFiles, QStringList{path});
    const QByteArray written = ReadFileBytes(path);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(Bar()->Message(),
              QStringLiteral("%1 lines written to %2").arg(written.count("\r\n")).arg(path));
    ASSERT_TRUE(OpenFolder()->isVisible());

    QTest::mouseClick(OpenFolder(), Qt::LeftButton);
    EXPECT_EQ(desktop.openedFiles.constLast(), QDir(dir.Path()).absolutePath());
}

TEST_F(StatusBarTest, WithoutAProgramForTheFileItSaysSoThere) {
    desktop.hasAssociatedProgram = false;
    const QString path = dir.FilePath(QStringLiteral("angles.txt"));
    desktop.saveAnswers = {path};
    Page()->ExportAngles();
    EXPECT_TRUE(Bar()->Message().contains(" lines written to " + path + ". No program"))
        << Bar()->Message().toStdString();
    EXPECT_TRUE(Bar()->Message().endsWith("No program is set up to open this type of file."));
    EXPECT_TRUE(desktop.messages.isEmpty());

    QTest::mouseClick(OpenFolder(), Qt::LeftButton);
    EXPECT_EQ(Bar()->Message(),
              "No program is set up to open folders: " + QDir(dir.Path()).absolutePath());
}

TEST_F(StatusBarTest, EachKindOfFileStartsInTheFolderLastUsedForIt) {
    SettingsStore::CreateSettingsKeys();
    ASSERT_TRUE(QDir(dir.Path()).mkpath(QStringLiteral("grids")));
    const QString grids = dir.FilePath(QStringLiteral("grids"));
    desktop.saveAnswers = {grids + QStringLiteral("/survey.txt")};
    Page()->SaveGridFile();
    Page()->OpenGridFile();  // cancelled
    Page()->ExportAngles();  // cancelled
    ASSERT_EQ(desktop.saveRequests.size(), 2);
    ASSERT_EQ(desktop.openRequests.size(), 1);
    EXPECT_EQ(desktop.saveRequests[0].startFolder, SettingsStore::LoadDefaultPath());
    EXPECT_EQ(desktop.openRequests[0].startFolder, grids);
    EXPECT_EQ(desktop.saveRequests[1].startFolder, SettingsStore::LoadDefaultPath());
}

}  // namespace

namespace {

// The default window shows every titled column without a horizontal scroll bar, and a long
// note from the interface text file wraps inside its dialog.
TEST(DefaultLayout, EveryTitledColumnFitsAndLongNotesWrap) {
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    dir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"),
                  "[DownloadComset]\nNote=" +
                      QByteArray("Connect the cable, switch the "
                                 "instrument on, ")
                          .repeated(7)
                          .left(250) +
                      "\n");
    ScriptedDesktop desktop;
    CMainFrame frame(desktop);
    frame.show();
    QApplication::processEvents();
    CMSFlexGrid* grid = frame.View()->DataPage()->GridView();
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    const int lastTitled = grid->columnViewportPosition(7) + grid->columnWidth(7);
    EXPECT_LE(lastTitled, grid->viewport()->width());

    CDownloadDlg dialog(desktop);
    dialog.show();
    QApplication::processEvents();
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("noteLabel"));
    EXPECT_TRUE(note->text().startsWith("Connect the cable"));
    EXPECT_LT(dialog.width(), 800);
    EXPECT_GT(note->height(), 2 * note->fontMetrics().height());
}

// The row numbers stay in view when the grid scrolls sideways.
TEST(DefaultLayout, RowNumbersStayInViewWhenScrollingSideways) {
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CDataPage page(desktop);
    page.resize(400, 400);
    page.show();
    QApplication::processEvents();
    CMSFlexGrid* grid = page.GridView();
    QScrollBar* sideways = grid->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(sideways->maximum());
    QApplication::processEvents();
    QTableView* frozen = grid->findChild<QTableView*>(QStringLiteral("frozenNumberColumn"));
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->x(), grid->frameWidth());
    EXPECT_EQ(frozen->width(), grid->columnWidth(0));
    EXPECT_FALSE(frozen->isColumnHidden(0));
    EXPECT_TRUE(frozen->isColumnHidden(1));

    grid->verticalScrollBar()->setValue(5);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 5);
}

}  // namespace
