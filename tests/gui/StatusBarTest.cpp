// The main window's status bar after an export, the folders file choosers start in, and the
// window's layout.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "app/CMainFrame.h"
#include "app/MainStatusBar.h"
#include "app/MainView.h"
#include "codes/ui/CCodeTableDlg.h"
#include "diag/ui/DiagnosisDlg.h"
#include "geo/CoordinateSystem.h"
#include "geo/ui/CoordinateSystemDlg.h"
#include "grid/ui/GridView.h"
#include "platform/ui/ElidedLabel.h"
#include "settings/SettingsStore.h"
#include "settings/ui/CComSetDlg.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"
#include "transfer/ui/CDownloadDlg.h"

namespace {

// Shows the whole main frame with a "C" row and an "E" row filled in, so exports have records to
// write.
class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.show();
        GridModel& grid = Page()->Grid();
        // rows[r][c] goes to grid row r + 1 and column c + 1. Row 0 and column 0 are left alone
        // because the titles and row numbers live there.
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

    // Declared before frame, which takes desktop by reference, so these are built before the
    // window and destroyed after it.
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CMainFrame frame{desktop};
};

TEST_F(StatusBarTest, SaysWhatWasWrittenAndOpensItsFolder) {
    EXPECT_TRUE(Bar()->Message().isEmpty());
    // Before anything is written the status bar is empty and the open-folder button hidden.
    EXPECT_FALSE(OpenFolder()->isVisible());

    const QString path = dir.FilePath(QStringLiteral("da.txt"));
    desktop.saveAnswers = {path};
    Page()->ExportDistanceAngle();
    // After writing, the export asks the desktop to open the file it wrote.
    ASSERT_EQ(desktop.openedFiles, QStringList{path});
    const QByteArray written = ReadFileBytes(path);
    ASSERT_FALSE(written.isEmpty());
    // The count is the number of CRLF line ends in the file, so 12 such ends read "12 lines
    // written to" followed by the path.
    EXPECT_EQ(Bar()->Message(),
              QStringLiteral("%1 lines written to %2").arg(written.count("\r\n")).arg(path));
    ASSERT_TRUE(OpenFolder()->isVisible());

    QTest::mouseClick(OpenFolder(), Qt::LeftButton);
    // The button opens the folder that holds the file, given as an absolute path.
    EXPECT_EQ(desktop.openedFiles.constLast(), QDir(dir.Path()).absolutePath());
}

TEST_F(StatusBarTest, WithoutAProgramForTheFileItSaysSoThere) {
    // With no program for the file type, the notice goes to the status bar instead of a message
    // box, so desktop.messages stays empty.
    desktop.hasAssociatedProgram = false;
    const QString path = dir.FilePath(QStringLiteral("angles.txt"));
    desktop.saveAnswers = {path};
    Page()->ExportAngles();
    EXPECT_TRUE(Bar()->Message().contains(" lines written to " + path + ". No program"))
        << Bar()->Message().toStdString();
    EXPECT_TRUE(Bar()->Message().endsWith("No program is set up to open this type of file."));
    EXPECT_TRUE(desktop.messages.isEmpty());

    QTest::mouseClick(OpenFolder(), Qt::LeftButton);
    // When the folder cannot be opened either, that notice replaces the earlier message.
    EXPECT_EQ(Bar()->Message(),
              "No program is set up to open folders: " + QDir(dir.Path()).absolutePath());
}

TEST_F(StatusBarTest, EachKindOfFileStartsInTheFolderLastUsedForIt) {
    // Creates the keys so that LoadDefaultPath has a value to compare against.
    SettingsStore::CreateSettingsKeys();
    ASSERT_TRUE(QDir(dir.Path()).mkpath(QStringLiteral("grids")));
    const QString grids = dir.FilePath(QStringLiteral("grids"));
    desktop.saveAnswers = {grids + QStringLiteral("/survey.txt")};
    // Only the grid save has an answer; the open and the export that follow find none and count as
    // cancelled.
    Page()->SaveGridFile();
    Page()->OpenGridFile();  // cancelled
    Page()->ExportAngles();  // cancelled
    ASSERT_EQ(desktop.saveRequests.size(), 2);
    ASSERT_EQ(desktop.openRequests.size(), 1);
    // The grid open, the same kind as the save, starts in "grids". The export is a save of another
    // kind with nothing remembered, so it starts in the default path like the first save.
    EXPECT_EQ(desktop.saveRequests[0].startFolder, SettingsStore::LoadDefaultPath());
    EXPECT_EQ(desktop.openRequests[0].startFolder, grids);
    EXPECT_EQ(desktop.saveRequests[1].startFolder, SettingsStore::LoadDefaultPath());
}

}  // namespace

namespace {

// The window asks for room for every titled column without a horizontal scroll bar (it gets it
// where the screen has it), and a long note from the interface text file wraps inside its
// dialog.
TEST(DefaultLayout, EveryTitledColumnFitsAndLongNotesWrap) {
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    // The interface text file in the current folder supplies the download dialog's note: the
    // phrase repeated seven times and cut to 250 bytes, so a long note that still has spaces.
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
    // The window gets at least 860 by 560, or more if its size hint asks for it.
    frame.resize(frame.sizeHint().expandedTo(QSize(860, 560)));
    QApplication::processEvents();
    GridView* grid = frame.View()->DataPage()->GridWidget();
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    // Column 7 is the last titled column; its right edge must lie inside the viewport.
    const int lastTitled = grid->columnViewportPosition(7) + grid->columnWidth(7);
    EXPECT_LE(lastTitled, grid->viewport()->width());

    CDownloadDlg dialog(desktop);
    dialog.show();
    QApplication::processEvents();
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("noteLabel"));
    EXPECT_TRUE(note->text().startsWith("Connect the cable"));
    EXPECT_LT(dialog.width(), 800);
    // A note taller than two lines of its font shows that it wrapped inside a dialog kept under
    // 800 pixels wide.
    EXPECT_GT(note->height(), 2 * note->fontMetrics().height());
}

// The row numbers stay in view when the grid scrolls sideways.
TEST(DefaultLayout, RowNumbersStayInViewWhenScrollingSideways) {
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CDataPage page(desktop);
    // The page is made narrow enough that the grid must scroll sideways; the next assertion checks
    // that it does.
    page.resize(400, 400);
    page.show();
    QApplication::processEvents();
    GridView* grid = page.GridWidget();
    QScrollBar* sideways = grid->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(sideways->maximum());
    QApplication::processEvents();
    // The row numbers are drawn by a separate table laid over the grid's left edge.
    QTableView* frozen = grid->findChild<QTableView*>(QStringLiteral("frozenNumberColumn"));
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    // It sits just inside the grid's frame, exactly as wide as column 0, and shows only that
    // column.
    EXPECT_EQ(frozen->x(), grid->frameWidth());
    EXPECT_EQ(frozen->width(), grid->columnWidth(0));
    EXPECT_FALSE(frozen->isColumnHidden(0));
    EXPECT_TRUE(frozen->isColumnHidden(1));

    grid->verticalScrollBar()->setValue(5);
    // Vertical scrolling of the grid is copied to the frozen column, so the numbers stay beside
    // their rows.
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 5);
}

}  // namespace

namespace {

// A 150-character path in the status bar, or a 259-character note without a space, never makes
// the window or a dialog wider: the status text is cut in the middle, the note breaks anywhere.
TEST(ScreenRoom, LongTextsNeverWidenTheWindowOrADialog) {
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    dir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"),
                  "[DownloadComset]\nNote=" + QByteArray(259, 'N') + "\n");
    ScriptedDesktop desktop;
    CMainFrame frame(desktop);
    frame.show();
    QApplication::processEvents();
    // Measured before the long message, so any widening it caused would show as a larger minimum.
    const int minimumWidth = frame.minimumSizeHint().width();
    // "/home/surveyor/" is 15 characters; with 135 more the path is 150.
    const QString path = QStringLiteral("/home/surveyor/") + QString(135, u'p');
    frame.StatusBar()->ShowFileWritten(QStringLiteral("12 points written to ") + path, path, true);
    QApplication::processEvents();
    EXPECT_EQ(frame.minimumSizeHint().width(), minimumWidth);
    auto* message = frame.StatusBar()->findChild<ElidedLabel*>(QStringLiteral("statusMessage"));
    ASSERT_NE(message, nullptr);
    // text() keeps the full message, while ShownText() is what fits on screen.
    EXPECT_EQ(message->text(), QStringLiteral("12 points written to ") + path);
    EXPECT_TRUE(message->ShownText().startsWith("12 points"));
    EXPECT_LT(message->ShownText().size(), message->text().size());
    // Both ends survive the cut, "12 points" at the start and the path's last 'p' at the end, so
    // the text was cut in the middle.
    EXPECT_TRUE(message->ShownText().endsWith(u'p'));  // cut in the middle, the end kept

    const QRect screen = frame.screen()->availableGeometry();
    EXPECT_LE(frame.width(), screen.width());
    EXPECT_LE(frame.height(), screen.height());

    CDownloadDlg dialog(desktop);
    dialog.show();
    QApplication::processEvents();
    EXPECT_LE(dialog.width(), std::min(800, screen.width()));
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("noteLabel"));
    EXPECT_EQ(note->text(), QString(259, u'N'));
    EXPECT_GT(note->height(), 2 * note->fontMetrics().height()) << "broken over lines";
}

// A small screen (1280x800 at scale 2 is 640x400, a netbook 1024x600) in either language: the
// window and every dialog fit the room, the parts that cannot shrink scroll instead.
TEST(ScreenRoom, TheWindowAndTheDialogsFitASmallScreen) {
    const struct {
        bool chinese;
        QRect room;
    } cases[] = {
        {false, QRect(0, 0, 640 - 16, 400 - 48)},
        {true, QRect(0, 0, 640 - 16, 400 - 48)},
        {false, QRect(0, 0, 1024 - 16, 600 - 48)},
        {true, QRect(0, 0, 1024 - 16, 600 - 48)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.chinese ? "zh " : "en ") << c.room.width() << "x" << c.room.height());
        ScopedCurrentDir dir;
        ScopedSettingsFile settings;
        if (c.chinese) {
            // For Chinese, the shipped translation file is copied into the current folder under
            // the name the program reads.
            QFile shipped(
                QStringLiteral(VELLCOMM_SOURCE_DIR "/res/translations/COM_LANGUAGE.zh_CN.ini"));
            ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
            dir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"), shipped.readAll());
        }
        ScriptedDesktop desktop;
        CMainFrame frame(desktop);
        // FitInto runs before show, so the window is first sized for the room.
        frame.FitInto(c.room);
        frame.show();
        QApplication::processEvents();
        const QSize room = c.room.size();
        EXPECT_LE(frame.minimumSizeHint().width(), room.width());
        EXPECT_LE(frame.minimumSizeHint().height(), room.height());
        EXPECT_LE(frame.width(), room.width());
        EXPECT_LE(frame.height(), room.height());
        // Every tab is shown in turn, since a taller tab would make the window grow.
        for (int tab = 0; tab < frame.View()->TabControl()->count(); ++tab) {
            frame.View()->TabControl()->setCurrentIndex(tab);
            QApplication::processEvents();
            EXPECT_LE(frame.height(), room.height()) << "tab " << tab;
        }

        CDownloadDlg download(desktop);
        CComSetDlg commSet(desktop);
        CCodeTableDlg codes(desktop, dir.Path());
        CoordinateSystemDlg system(*Geo::FindEpsg(2056).system);
        Diagnosis::Request request;
        // A device path that does not exist, so the diagnosis dialog is built with nothing to talk
        // to.
        request.device = QStringLiteral("/dev/vellcomm-test-gone");
        DiagnosisDlg diagnosis(desktop, request);
        for (QWidget* dialog :
             std::initializer_list<QWidget*>{&download, &commSet, &codes, &system, &diagnosis}) {
            const char* name = dialog->metaObject()->className();
            const QSize least = dialog->minimumSizeHint();
            // The least size each dialog asks for must fit the room.
            EXPECT_LE(least.width(), room.width()) << name;
            EXPECT_LE(least.height(), room.height()) << name;
            // And it opens within the screen it is shown on.
            dialog->show();
            QApplication::processEvents();
            const QRect screen = dialog->screen()->availableGeometry();
            EXPECT_LE(dialog->width(), screen.width()) << name;
            EXPECT_LE(dialog->height(), screen.height()) << name;
            // Each dialog is hidden before the next is shown, so only one is open at a time.
            dialog->hide();
        }
    }
}

// The column titles are the same on every row; the status bar and the cell's tool tip say what
// the current cell holds for its row's kind.
TEST(CellMeaning, TheStatusBarAndTheToolTipSayWhatTheCellHolds) {
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CMainFrame frame(desktop);
    frame.show();
    GridModel& grid = frame.View()->DataPage()->Grid();
    // Kinds "C", "E", " a" with its leading space, and "Q" go in column 1, and point numbers in
    // column 2.
    const char* const rows[][2] = {{"C", "1"}, {"E", "2"}, {" a", "3"}, {"Q", "4"}};
    for (int row = 1; row <= 4; ++row) {
        grid.SetTextMatrix(row, 1, QString::fromLatin1(rows[row - 1][0]));
        grid.SetTextMatrix(row, 2, QString::fromLatin1(rows[row - 1][1]));
    }
    GridView* view = frame.View()->DataPage()->GridWidget();
    const struct {
        int row;
        int col;
        const char* meaning;
    } cases[] = {
        {1, 4, "Station X (north)"},
        {1, 7, "Instrument height"},
        {2, 4, "Zenith angle"},
        {2, 7, "Slope distance"},
        {3, 3, "Point X (north)"},
        {3, 7, ""},
        {4, 4, ""},
    };
    for (const auto& c : cases) {
        // TextMatrix row r is model row r - 1, because TextMatrix row 0 holds the column titles.
        view->setCurrentIndex(grid.index(c.row - 1, c.col));
        EXPECT_EQ(frame.StatusBar()->CellMeaningText(), c.meaning) << c.row << "," << c.col;
        // The tool tip for a cell matches the status bar's text for the same cell.
        EXPECT_EQ(view->CellToolTip(grid.index(c.row - 1, c.col)), c.meaning);
    }
    // A new kind letter changes the meaning of the current cell at once.
    view->setCurrentIndex(grid.index(1, 4));
    // Row 2 changes from "E" to "C" while its column 4 is current, so "Zenith angle" becomes
    // "Station X (north)" without moving the cursor.
    grid.SetTextMatrix(2, 1, QStringLiteral("C"));
    EXPECT_EQ(frame.StatusBar()->CellMeaningText(), "Station X (north)");
}

}  // namespace
