// The grid as a document: the title names its file with a modified mark, Save writes back to
// it, Save As asks, the File menu keeps the last eight files, `vellcomm FILE` opens one, and a
// file that is not text is refused with the grid kept.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include "app/CMainFrame.h"
#include "app/CommandLine.h"
#include "app/MainView.h"
#include "settings/RecentFiles.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"

namespace {

class Document : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::CreateSettingsKeys(); }

    // Reaches the data page through the frame's view, the page a real window holds.
    CDataPage* Page() const { return frame.View()->DataPage(); }
    QString Write(const QString& name, const QByteArray& bytes) const {
        dir.WriteFile(name, bytes);
        // Returns the absolute path, the form the title, the recent list and the document path are
        // compared with.
        return QFileInfo(dir.FilePath(name)).absoluteFilePath();
    }
    void Type(int row, int col, const QString& text) {
        // Takes a TextMatrix row and shifts it up one for the model index, since TextMatrix row 0
        // is the title row.
        Page()->Grid().setData(Page()->Grid().index(row - 1, col), text, Qt::EditRole);
    }

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CMainFrame frame{desktop};
};

TEST_F(Document, TheTitleNamesTheFileAndMarksUnsavedChanges) {
    EXPECT_EQ(frame.windowTitle(), CMainFrame::Caption());
    const QString path = Write(QStringLiteral("survey.txt"), "C,1,STN,1000,2000,50,1.5\r\n");
    ASSERT_TRUE(frame.OpenFile(path));
    // Qt shows the "[*]" placeholder as the modified mark only while the window is modified.
    EXPECT_EQ(frame.windowTitle(), "survey.txt[*] - VELL_Vavirura930/940(2.0)");
    EXPECT_FALSE(frame.isWindowModified());

    Type(1, 3, QStringLiteral("BASE"));
    EXPECT_TRUE(frame.isWindowModified());
    Page()->SaveGridFile();
    EXPECT_FALSE(frame.isWindowModified());

    desktop.askAnswers = {QStringLiteral("Discard")};
    // Discarding through Clear drops the file, so the title returns to the bare caption.
    Page()->OnClear();
    EXPECT_EQ(frame.windowTitle(), CMainFrame::Caption());
}

TEST_F(Document, SaveWritesBackToTheFileAndSaveAsAsks) {
    const QString path = Write(QStringLiteral("grid.raw"), "E,2,,90,45,1.5,100\r\n");
    ASSERT_TRUE(frame.OpenFile(path));
    Type(1, 2, QStringLiteral("P2"));
    // A grid opened from a file saves back to it without a chooser. "P2" fills the second field:
    // "E,P2,,90,...".
    Page()->SaveAction()->trigger();
    EXPECT_TRUE(desktop.saveRequests.isEmpty());
    EXPECT_EQ(ReadFileBytes(path), "E,P2,,90,45,1.5,100\r\n");

    const QString copy = dir.FilePath(QStringLiteral("copy.txt"));
    desktop.saveAnswers = {copy};
    // Save As always asks. Afterwards the document is the copy, so the next Save writes "X" there
    // and leaves the original as it was.
    Page()->SaveAsAction()->trigger();
    ASSERT_EQ(desktop.saveRequests.size(), 1);
    EXPECT_EQ(ReadFileBytes(copy), "E,P2,,90,45,1.5,100\r\n");
    EXPECT_EQ(frame.windowTitle(), "copy.txt[*] - VELL_Vavirura930/940(2.0)");
    Type(1, 3, QStringLiteral("X"));
    Page()->SaveGridFile();
    EXPECT_EQ(desktop.saveRequests.size(), 1);
    EXPECT_EQ(ReadFileBytes(copy), "E,P2,X,90,45,1.5,100\r\n");
    EXPECT_EQ(ReadFileBytes(path), "E,P2,,90,45,1.5,100\r\n");
}

// A grid of no file asks where to save, as before.
TEST_F(Document, SaveWithoutAFileIsSaveAs) {
    Type(1, 1, QStringLiteral("C"));
    const QString path = dir.FilePath(QStringLiteral("new.txt"));
    desktop.saveAnswers = {path};
    Page()->SaveGridFile();
    ASSERT_EQ(desktop.saveRequests.size(), 1);
    EXPECT_EQ(desktop.saveRequests.first().startFolder.isEmpty(), false);
    // Typing only column 1 writes "C" and CRLF; the empty columns after it are not written.
    EXPECT_EQ(ReadFileBytes(path), "C\r\n");
    EXPECT_EQ(Page()->Document().Path(), path);
}

TEST_F(Document, RecentFilesKeepTheLastEightNewestFirstAndOpenFromTheMenu) {
    QStringList paths;
    // Nine opens leave the eight newest: grid9 first, grid2 last, grid1 gone.
    for (int i = 1; i <= 9; ++i) {
        paths.append(Write(QStringLiteral("grid%1.txt").arg(i), "A,1,2,3\r\n"));
        ASSERT_TRUE(frame.OpenFile(paths.constLast()));
    }
    // Reopening grid5 moves it to the front without a duplicate, giving grid5, grid9, grid8 and so
    // on.
    ASSERT_TRUE(frame.OpenFile(paths.at(4)));  // again: moves to the top, once
    const QStringList recent = RecentFiles::Load();
    ASSERT_EQ(recent.size(), 8);
    EXPECT_EQ(recent.first(), paths.at(4));
    EXPECT_EQ(recent.at(1), paths.at(8));
    EXPECT_FALSE(recent.contains(paths.at(0)));  // the ninth back is gone

    QMenu* menu = frame.RecentFilesMenu();
    // The menu is filled on aboutToShow, so emitting it builds the eight entries.
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 8);
    // Each entry holds an access number, the file name and its folder in parentheses. The second
    // entry is "&2 grid9.txt".
    EXPECT_EQ(menu->actions().at(1)->text(),
              QStringLiteral("&2 grid9.txt  (%1)").arg(QFileInfo(paths.at(8)).path()));
    menu->actions().at(1)->trigger();
    EXPECT_EQ(Page()->Document().Path(), paths.at(8));

    // A recent file that has gone says so once and leaves the list.
    ASSERT_TRUE(QFile::remove(paths.at(7)));
    Q_EMIT menu->aboutToShow();
    // Whichever of grid5 and grid9 comes first after the last open, the third entry is grid8, the
    // file just removed.
    menu->actions().at(2)->trigger();
    EXPECT_EQ(desktop.MessageTexts(), QStringList{"Open file failed!"});
    EXPECT_FALSE(RecentFiles::Load().contains(paths.at(7)));
    EXPECT_EQ(Page()->Document().Path(), paths.at(8));
}

TEST_F(Document, ANonTextFileIsRefusedAndTheGridKept) {
    Type(1, 2, QStringLiteral("KEEP"));
    // Marked saved so the open is not held up by the discard question.
    Page()->Grid().EditState().MarkSaved();
    const QString picture =
        Write(QStringLiteral("photo.raw"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    EXPECT_FALSE(frame.OpenFile(picture));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.first().text.startsWith("This is not a text file:\n" + picture))
        << desktop.messages.first().text.toStdString();
    EXPECT_EQ(Page()->Grid().TextMatrix(1, 2), "KEEP");
    // The refused file does not become the document.
    EXPECT_FALSE(Page()->Document().HasFile());
}

// What `vellcomm FILE` does once the window is up, and the options it reads before.
TEST_F(Document, TheCommandLineOpensAFileOrPrintsHelpAndVersion) {
    using Action = CommandLine::Request::Action;
    // Only the first file is taken; "--" ends options, so "-odd.txt" is a file. -h anywhere means
    // help, and an unknown option is a usage error.
    struct Case {
        QStringList arguments;
        Action action;
        QString file;
    } const cases[] = {
        {{}, Action::Run, {}},
        {{"survey.raw"}, Action::Run, "survey.raw"},
        {{"a.raw", "b.raw"}, Action::Run, "a.raw"},  // a file manager's %F: the first
        {{"--", "-odd.txt"}, Action::Run, "-odd.txt"},
        {{"--help"}, Action::PrintHelp, {}},
        {{"x.raw", "-h"}, Action::PrintHelp, {}},
        {{"--version"}, Action::PrintVersion, {}},
        {{"--bogus"}, Action::UsageError, {}},
    };
    for (const Case& c : cases) {
        const CommandLine::Request request = CommandLine::Parse(c.arguments);
        EXPECT_EQ(request.action, c.action) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(request.file, c.file) << c.arguments.join(u' ').toStdString();
    }

    // The program itself prints and exits without a window.
    for (const auto& [option, expected] :
         {std::pair{"--version", QStringLiteral("vellcomm " VELLCOMM_VERSION "\n")},
          std::pair{"--help", CommandLine::HelpText()}}) {
        QProcess program;
        // Runs the built program with each option, allowing 20 s. Its exit code must be 0 and its
        // standard output must match exactly.
        program.start(QStringLiteral(VELLCOMM_GUI_PATH), {QString::fromLatin1(option)});
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitCode(), 0) << option;
        EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()), expected) << option;
    }
}

}  // namespace
