// Every command that replaces or empties the grid asks before unsaved content goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/CMainFrame.h"
#include "app/MainView.h"
#include "grid/DiscardGuard.h"
#include "grid/GridEditState.h"
#include "grid/GridModel.h"
#include "grid/ui/DiscardQuestion.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"

namespace {

// One command that can replace or empty the grid. Its name labels the parameterized test through
// PrintTo and the name generator.
struct Command {
    const char* name;
    std::function<void(CDataPage&)> run;
};

void PrintTo(const Command& c, std::ostream* os) {
    *os << c.name;
}

void ClickButton(CDataPage& page, const char* name) {
    QTest::mouseClick(page.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
}

// Four commands are reached by their buttons; Coor Import is called directly on the page.
const Command kCommands[] = {
    {"Download", [](CDataPage& page) { ClickButton(page, "downloadButton"); }},
    {"Upload", [](CDataPage& page) { ClickButton(page, "uploadButton"); }},
    {"Open", [](CDataPage& page) { ClickButton(page, "openButton"); }},
    {"Clear", [](CDataPage& page) { ClickButton(page, "clearButton"); }},
    {"CoorImport", [](CDataPage& page) { page.ImportCoordinates(); }},
};

class DiscardQuestionTest : public ::testing::TestWithParam<Command> {
protected:
    void SetUp() override { SettingsStore::CreateSettingsKeys(); }

    // A cell typed by hand, through the grid's editor path.
    void TypeIntoACell() {
        // Model row 0, column 2 is TextMatrix(1, 2), the cell the later checks read.
        ASSERT_TRUE(page.Grid().setData(page.Grid().index(0, 2), QStringLiteral("typed")));
        // An edit through setData must mark the grid as having unsaved changes, or the question
        // would never be asked.
        ASSERT_TRUE(page.Grid().EditState().HasUnsavedChanges());
    }

    // Runs the command; any dialog it opens is recorded and closed without OK.
    void Run() {
        // Polled every 10 ms because a command's dialog runs its own modal loop. This timer, on
        // the same thread, fires inside that loop, records the dialog's object name and rejects
        // it. The timer stops when it goes out of scope.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogs.append(dialog->objectName());
                dialog->reject();
            }
        });
        poll.start();
        GetParam().run(page);
    }

    // Before the command, TextMatrix(1, 2) holds "typed". An empty cell therefore shows that Clear
    // ran.
    bool CommandWentAhead() {
        // Each command either opens its dialog or file chooser, or (Clear) empties the grid.
        return !dialogs.isEmpty() || !desktop.openRequests.isEmpty() ||
               page.Grid().TextMatrix(1, 2).isEmpty();
    }

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    // Members are built in declaration order, so desktop already exists when the page takes it.
    CDataPage page{desktop};
    QStringList dialogs;
};

TEST_P(DiscardQuestionTest, EditedGridIsAskedAboutAndCancelKeepsIt) {
    TypeIntoACell();
    desktop.askAnswers = {QStringLiteral("Cancel")};
    Run();
    ASSERT_EQ(desktop.questions.size(), 1);
    EXPECT_EQ(desktop.questions.first().text, DiscardGuard::QuestionText());
    EXPECT_EQ(desktop.questions.first().answers, QStringList({"Discard", "Save...", "Cancel"}));
    EXPECT_EQ(page.Grid().TextMatrix(1, 2), "typed");
    // Neither a dialog nor a file chooser appeared, so Cancel stopped the command before it did
    // anything.
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(desktop.openRequests.isEmpty());
    EXPECT_TRUE(page.Grid().EditState().HasUnsavedChanges());
}

TEST_P(DiscardQuestionTest, SavedGridIsNotAskedAbout) {
    TypeIntoACell();
    desktop.saveAnswers = {dir.FilePath(QStringLiteral("grid.txt"))};
    page.SaveGridFile();
    EXPECT_FALSE(page.Grid().EditState().HasUnsavedChanges());
    Run();
    EXPECT_TRUE(desktop.questions.isEmpty());
    EXPECT_TRUE(CommandWentAhead());
}

TEST_P(DiscardQuestionTest, DiscardGoesAhead) {
    TypeIntoACell();
    desktop.askAnswers = {QStringLiteral("Discard")};
    Run();
    EXPECT_EQ(desktop.questions.size(), 1);
    EXPECT_TRUE(CommandWentAhead());
}

// Names each instance after its command, for example .../Clear.
INSTANTIATE_TEST_SUITE_P(Commands, DiscardQuestionTest, ::testing::ValuesIn(kCommands),
                         [](const auto& test) { return std::string(test.param.name); });

class DiscardSaveTest : public ::testing::Test {
protected:
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CDataPage page{desktop};
};

TEST_F(DiscardSaveTest, SaveRunsTheNormalSaveThenTheCommand) {
    page.Grid().setData(page.Grid().index(0, 2), QStringLiteral("typed"));
    desktop.askAnswers = {QStringLiteral("Save...")};
    desktop.saveAnswers = {dir.FilePath(QStringLiteral("kept.txt"))};
    ClickButton(page, "clearButton");
    // Row 1 is written with its empty first column, giving ",typed" and CRLF. Clear then empties
    // the cell.
    EXPECT_EQ(ReadFileBytes(dir.FilePath(QStringLiteral("kept.txt"))), ",typed\r\n");
    EXPECT_EQ(page.Grid().TextMatrix(1, 2), "");
}

TEST_F(DiscardSaveTest, ACancelledSaveKeepsTheGrid) {
    page.Grid().setData(page.Grid().index(0, 2), QStringLiteral("typed"));
    desktop.askAnswers = {QStringLiteral("Save...")};
    // No save answer is scripted, so the chooser yields no path, the save fails and Clear does not
    // go ahead.
    ClickButton(page, "clearButton");  // the file chooser is cancelled
    EXPECT_EQ(desktop.saveRequests.size(), 1);
    EXPECT_EQ(page.Grid().TextMatrix(1, 2), "typed");
}

TEST_F(DiscardSaveTest, EditingAfterSavingAsksAgain) {
    page.Grid().setData(page.Grid().index(0, 2), QStringLiteral("one"));
    desktop.saveAnswers = {dir.FilePath(QStringLiteral("grid.txt"))};
    page.SaveGridFile();
    // Saving cleared the unsaved mark; this new edit sets it again.
    page.Grid().setData(page.Grid().index(0, 2), QStringLiteral("two"));
    desktop.askAnswers = {QStringLiteral("Cancel")};
    ClickButton(page, "clearButton");
    EXPECT_EQ(desktop.questions.size(), 1);
    EXPECT_EQ(page.Grid().TextMatrix(1, 2), "two");
}

TEST(DiscardOnClose, ClosingTheWindowAsksAboutAnEditedGrid) {
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CMainFrame frame(desktop);
    frame.show();
    // With nothing typed the window closes without a question.
    EXPECT_TRUE(frame.close());  // nothing typed: no question
    EXPECT_TRUE(desktop.questions.isEmpty());

    frame.show();
    GridModel& grid = frame.View()->DataPage()->Grid();
    grid.setData(grid.index(0, 2), QStringLiteral("typed"));
    desktop.askAnswers = {QStringLiteral("Cancel")};
    // Cancel makes close() return false and leaves the window shown with the typed cell. The
    // question count reaches 2 only after the Discard close.
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(grid.TextMatrix(1, 2), "typed");
    desktop.askAnswers = {QStringLiteral("Discard")};
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(desktop.questions.size(), 2);
}

// One answer to the discard question and what MayDiscard must do with it.
struct GuardCase {
    const char* name;
    bool unsaved;
    QStringList answers;  // what the user clicks
    bool saveSucceeds;    // what the Save command achieves
    bool expectAsked;
    bool expectGoAhead;
    int expectSaves;
};

void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.name;
}

class DiscardQuestionAnswersTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(DiscardQuestionAnswersTest, AsksOnlyAboutUnsavedContentAndGoesAheadOnlyWhenItIsSafe) {
    const GuardCase& c = GetParam();
    GridEditState state;
    if (c.unsaved) {
        state.MarkEdited();
    }
    ScriptedDesktop desktop;
    desktop.askAnswers = c.answers;
    int saves = 0;
    // The save callback counts its calls and marks the state saved only when the case says the
    // save succeeds. Going ahead after Save... therefore depends on the state being saved
    // afterwards.
    const bool goAhead = DiscardQuestion::MayDiscard(desktop, state, [&] {
        ++saves;
        if (c.saveSucceeds) {
            state.MarkSaved();
        }
    });
    EXPECT_EQ(goAhead, c.expectGoAhead);
    EXPECT_EQ(saves, c.expectSaves);
    // ASSERT so that the text checks below never read from an empty list.
    ASSERT_EQ(desktop.questions.size(), c.expectAsked ? 1 : 0);
    if (c.expectAsked) {
        EXPECT_EQ(desktop.questions.first().text, DiscardGuard::QuestionText());
        EXPECT_EQ(desktop.questions.first().answers, QStringList({"Discard", "Save...", "Cancel"}));
    }
}

// In SaveCancelledOrFailed, the callback runs once but leaves the state unsaved, so the answer is
// no. In QuestionClosed, no answer is scripted, and the question ends without going ahead.
INSTANTIATE_TEST_SUITE_P(
    Answers, DiscardQuestionAnswersTest,
    ::testing::Values(GuardCase{"NothingUnsaved", false, {}, false, false, true, 0},
                      GuardCase{"Discard", true, {"Discard"}, false, true, true, 0},
                      GuardCase{"SaveThatWrites", true, {"Save..."}, true, true, true, 1},
                      GuardCase{"SaveCancelledOrFailed", true, {"Save..."}, false, true, false, 1},
                      GuardCase{"Cancel", true, {"Cancel"}, false, true, false, 0},
                      GuardCase{"QuestionClosed", true, {}, false, true, false, 0}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
