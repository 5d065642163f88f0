/*
 * Checks the main frame that CMainFrame builds around a ScriptedDesktop. It covers the caption,
 * the menu tree, the single status bar and the three tabs, tab and menu captions read from a
 * COM_LANGUAGE.ini in the current folder, grid contents kept across tab switches, the Tool
 * commands asking the desktop to start programs, and folder and file names whose bytes are not
 * UTF-8. Each test first makes a ScopedCurrentDir and a ScopedSettingsFile, so the frame reads its
 * interface texts and settings from a scratch place. Any ini file is written before the frame is
 * constructed. ScriptedDesktop records started programs and messages in lists the tests inspect,
 * instead of showing anything.
 */
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/CMainFrame.h"
#include "app/MainStatusBar.h"
#include "app/MainView.h"
#include "files/FilePath.h"
#include "grid/GridModel.h"
#include "settings/ui/CComSettingPage.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"

namespace {

// Flattens a menu bar into one list: each top-level title, followed by its items indented by two
// spaces, with a separator written as "-". For example, the File menu yields "File(&F)", "
// &Open...", "  &Save", and so on. Every top-level action is expected to carry a menu.
QStringList MenuTitles(const QMenuBar* bar) {
    QStringList titles;
    for (QAction* action : bar->actions()) {
        titles.append(action->text());
        for (QAction* item : action->menu()->actions()) {
            titles.append(QStringLiteral("  ") + (item->isSeparator() ? "-" : item->text()));
        }
    }
    return titles;
}

TEST(MainWindow, CaptionMenusAndDefaultTabs) {
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CMainFrame frame(desktop);

    // With no file open, the caption is just the program's title, with no file name and no [*]
    // marker.
    EXPECT_EQ(frame.windowTitle(), "VELL_Vavirura930/940(2.0)");
    // "D&&A Export..." is how Qt writes a literal ampersand in an action text, as opposed to
    // marking an access key.
    EXPECT_EQ(MenuTitles(frame.menuBar()),
              QStringList({"File(&F)", "  &Open...", "  &Save", "  Save &As...", "  -",
                           "  Recent &files", "  -", "  Coor &Export...", "  D&&A Export...",
                           "  Angle Export...", "  -", "  Exit(&X)", "Tool(&T)", "  Notepad",
                           "  Calc", "  Checks", "  Codes...", "Help(&H)", "  About(&A)..."}));
    // The frame has no tool bar at all, so every command is reached through the menus.
    EXPECT_TRUE(frame.findChildren<QToolBar*>().isEmpty());
    // One status bar: the one that reports what commands wrote.
    ASSERT_EQ(frame.findChildren<QStatusBar*>().size(), 1);
    EXPECT_EQ(frame.findChild<QStatusBar*>()->objectName(), "mainStatusBar");

    QTabWidget* tabs = frame.View()->TabControl();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "930/940");
    EXPECT_EQ(tabs->tabText(1), "setting");
    EXPECT_EQ(tabs->tabText(2), "Plan");
    // The data page, not the setting tab, is current when the frame opens.
    EXPECT_EQ(tabs->currentWidget(), frame.View()->DataPage());
}

TEST(MainWindow, TabCaptionsFromInterfaceTextFile) {
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    // The keys differ in case (mark1, Mark2, Mark3), and all three are taken for the tabs.
    dir.WriteFile(
        QStringLiteral("COM_LANGUAGE.ini"),
        QStringLiteral("[MARK]\nmark1=数据\nMark2=A caption longer than nineteen\nMark3=平面图\n")
            .toUtf8());
    ScriptedDesktop desktop;
    CMainFrame frame(desktop);
    QTabWidget* tabs = frame.View()->TabControl();
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("数据"));
    // A long caption is cut to its first 19 characters: "A caption longer than nineteen" becomes
    // "A caption longer th".
    EXPECT_EQ(tabs->tabText(1), "A caption longer th");
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("平面图"));
}

// The shipped Chinese file: the menus, the Checks panel, the Plan tab, the setting tab's newer
// captions and the status bar are translated, and a caption with an access key keeps it.
TEST(MainWindow, MenusFromTheShippedChineseFile) {
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    // VELLCOMM_SOURCE_DIR points at the source tree, and the shipped file is copied into the
    // scratch folder under the name the frame reads.
    QFile shipped(QStringLiteral(VELLCOMM_SOURCE_DIR "/res/translations/COM_LANGUAGE.zh_CN.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    dir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"), shipped.readAll());
    ScriptedDesktop desktop;
    CMainFrame frame(desktop);
    EXPECT_EQ(MenuTitles(frame.menuBar()),
              QStringList({"文件(&F)", "  打开(&O)...", "  保存(&S)", "  另存为(&A)...", "  -",
                           "  最近的文件(&F)", "  -", "  坐标导出(&E)...", "  距离角度导出...",
                           "  角度导出...", "  -", "  退出(&X)", "工具(&T)", "  记事本", "  计算器",
                           "  检查", "  编码...", "帮助(&H)", "  关于(&A)..."}));
    // The Checks panel below the tabs is translated as well.
    EXPECT_EQ(frame.findChild<QPushButton*>(QStringLiteral("saveChecksReportButton"))->text(),
              QStringLiteral("保存检查报告..."));
    EXPECT_EQ(frame.findChild<QPushButton*>(QStringLiteral("fitButton"))->text(),
              QStringLiteral("全图"));
    // The setting tab's captions added beside the port lists.
    EXPECT_EQ(frame.findChild<QPushButton*>(QStringLiteral("diagnoseButton"))->text(),
              QStringLiteral("诊断..."));
    EXPECT_EQ(frame.findChild<QLabel*>(QStringLiteral("detectedPortLabel"))->text(),
              QStringLiteral("检测到的端口"));
    EXPECT_EQ(frame.findChild<QPushButton*>(QStringLiteral("chooseSystemButton"))->text(),
              QStringLiteral("选择..."));
    // The data page's buttons borrow the English access letters.
    EXPECT_EQ(frame.findChild<QPushButton*>(QStringLiteral("downloadButton"))->text(),
              QStringLiteral("下载(&D)"));
    EXPECT_EQ(frame.findChild<QPushButton*>(QStringLiteral("clearButton"))->text(),
              QStringLiteral("清空(&L)"));
    // The status bar, the grid's undo and what the current cell holds for its row's kind.
    EXPECT_EQ(frame.findChild<QPushButton*>(QStringLiteral("openFolderButton"))->text(),
              QStringLiteral("打开文件夹"));
    EXPECT_EQ(frame.findChild<QAction*>(QStringLiteral("actionUndo"))->text(),
              QStringLiteral("撤销(&U)"));
    // Row 1 is given kind "C", and the current index is then put on model row 0, which is grid row
    // 1 because model rows skip the title row. The status bar's description of that cell must then
    // come from the translated file.
    GridModel& grid = frame.findChild<CDataPage*>()->Grid();
    grid.SetTextMatrix(1, 1, QStringLiteral("C"));
    frame.findChild<QTableView*>(QStringLiteral("m_grid"))->setCurrentIndex(grid.index(0, 4));
    EXPECT_EQ(frame.StatusBar()->CellMeaningText(), QStringLiteral("测站 X（北）"));
}

TEST(MainWindow, SwitchingTabsKeepsTheGrid) {
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CMainFrame frame(desktop);
    // The frame must be shown, because isVisible() is false for every widget of a hidden window
    // and the tab checks below would mean nothing.
    frame.show();
    CDataPage* page = frame.View()->DataPage();
    page->Grid().SetTextMatrix(3, 2, QStringLiteral("P12"));

    QTabWidget* tabs = frame.View()->TabControl();
    tabs->setCurrentIndex(1);
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(frame.View()->ComSettingPage()->isVisible());
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(frame.View()->ComSettingPage()->isVisible());
    EXPECT_EQ(page->Grid().TextMatrix(3, 2), "P12");
    // Switching tabs neither rebuilds nor resizes the grid: it still has its 25 rows.
    EXPECT_EQ(page->Grid().Rows(), 25);
}

TEST(MainWindow, ToolCommandsAskForAnEditorAndACalculator) {
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CMainFrame frame(desktop);
    frame.findChild<QAction*>(QStringLiteral("actionNotepad"))->trigger();
    frame.findChild<QAction*>(QStringLiteral("actionCalc"))->trigger();
    // ScriptedDesktop reports programs as found on the PATH by default, so both commands start a
    // program and no message appears.
    ASSERT_EQ(desktop.startedPrograms.size(), 2);
    EXPECT_TRUE(desktop.startedPrograms[0].contains("gedit"));
    EXPECT_TRUE(desktop.startedPrograms[1].contains("gnome-calculator"));
    EXPECT_TRUE(desktop.messages.isEmpty());

    // None installed: it says which it looked for.
    desktop.programsOnPath = false;
    frame.findChild<QAction*>(QStringLiteral("actionNotepad"))->trigger();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].text.startsWith("No text editor was found."));
    EXPECT_TRUE(desktop.messages[0].text.contains("gedit, kate"));
}

// Names in another code page (GBK): in a working folder named so, the interface texts there are
// read, `vellcomm FILE` opens its file, and the caption shows the odd bytes escaped.
TEST(MainWindow, NamesInAnotherCodePage) {
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    // The folder name is built from raw bytes and created through POSIX calls, so its name never
    // goes through a QString and stays outside UTF-8.
    const QByteArray folder = QFile::encodeName(dir.Path()) + "/\xB2\xE2";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    ASSERT_EQ(::chdir(folder.constData()), 0);
    // Writes a new file with O_EXCL, so a name that already exists fails. It returns true only
    // when the open, the full write and the close all succeed; after a failed open, close(-1)
    // fails and the result is false.
    const auto put = [](const char* name, const QByteArray& bytes) {
        const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        const bool written =
            fd >= 0 && ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
        return ::close(fd) == 0 && written;
    };
    ASSERT_TRUE(put("\xC1\xBF.raw", "A,P1,,100,200,10\r\n"));
    ASSERT_TRUE(put("COM_LANGUAGE.ini", QStringLiteral("[MARK]\nmark1=数据\n").toUtf8()));

    ScriptedDesktop desktop;
    {
        CMainFrame frame(desktop);
        EXPECT_EQ(frame.View()->TabControl()->tabText(0), QStringLiteral("数据"));
        // FilePath::Carry is handed the raw bytes of the file name, with no conversion through
        // QString.
        ASSERT_TRUE(frame.OpenFile(FilePath::Carry("\xC1\xBF.raw")));
        // Each byte that is not UTF-8 appears in the caption as a \xNN escape, and [*] is Qt's
        // placeholder for the window's modified mark.
        EXPECT_EQ(frame.windowTitle(), "\\xC1\\xBF.raw[*] - VELL_Vavirura930/940(2.0)");
        const GridModel& grid = frame.View()->DataPage()->Grid();
        bool found = false;
        // Every cell is searched for P1, so the test does not depend on which row or column the A
        // record lands in.
        for (int row = 0; row < grid.rowCount() && !found; ++row) {
            for (int col = 0; col < grid.columnCount() && !found; ++col) {
                found = grid.TextMatrix(row, col) == QLatin1String("P1");
            }
        }
        EXPECT_TRUE(found);
        EXPECT_TRUE(desktop.messages.isEmpty());
    }
    // QTemporaryDir removes only names it can decode.
    ::unlink("\xC1\xBF.raw");
    ::unlink("COM_LANGUAGE.ini");
    // The test returns to the scratch folder before removing the folder whose name cannot be
    // decoded.
    ASSERT_EQ(::chdir(QFile::encodeName(dir.Path()).constData()), 0);
    ::rmdir(folder.constData());
}

}  // namespace
