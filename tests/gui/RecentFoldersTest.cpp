/*
 * Tests RecentFolders, which remembers for each kind of file the folder of the last file chosen
 * and passes it as the start folder to the desktop's open and save dialogs. ScriptedDesktop
 * returns queued answers and records every request, so the tests check both the path returned and
 * the start folder asked for. The start folder falls back from the remembered folder to the saved
 * default path, then to the home folder. A cancelled dialog, a folder that has since vanished or a
 * settings file that cannot be written never makes a call fail or show a message.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "settings/SettingsStore.h"
#include "settings/ui/RecentFolderChoosers.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"

namespace {

using RecentFolders::Kind;

class RecentFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both folders must exist, because a remembered folder that no longer exists is not used
        // as a start folder.
        ASSERT_TRUE(folders.isValid());
        ASSERT_TRUE(QDir(folders.path()).mkpath(QStringLiteral("grids")));
        ASSERT_TRUE(QDir(folders.path()).mkpath(QStringLiteral("default")));
    }
    QString Folder(const char* name) const { return folders.filePath(QLatin1String(name)); }

    ScopedSettingsFile settings;
    QTemporaryDir folders;
    ScriptedDesktop desktop;
};

TEST_F(RecentFoldersTest, StartsInTheHomeFolderThenTheDefaultFolderThenTheLastOneUsed) {
    // With no settings keys and no default path yet, only the home folder is left.
    EXPECT_EQ(RecentFolders::StartFolder(Kind::GridFile), QDir::homePath());

    SettingsStore::CreateSettingsKeys();
    // Once a default path is saved it outranks the home folder.
    ASSERT_TRUE(SettingsStore::SaveDefaultPath(Folder("default")).Ok());
    EXPECT_EQ(RecentFolders::StartFolder(Kind::GridFile), Folder("default"));

    desktop.saveAnswers = {Folder("grids") + QStringLiteral("/survey.txt")};
    Desktop::FileDialogRequest request;
    request.filters = QStringLiteral("*.txt|*.txt|");
    // The answer comes back unchanged. The request carries the default folder as its start folder
    // and the caller's filters as given, and the answer's folder, "grids", is what gets
    // remembered.
    EXPECT_EQ(RecentFolders::ChooseSaveFile(desktop, Kind::GridFile, request),
              Folder("grids") + QStringLiteral("/survey.txt"));
    ASSERT_EQ(desktop.saveRequests.size(), 1);
    EXPECT_EQ(desktop.saveRequests.first().startFolder, Folder("default"));
    EXPECT_EQ(desktop.saveRequests.first().filters, request.filters);

    // Kept in the file, in a group of its own, and per kind of file.
    EXPECT_EQ(SettingsStore::LoadValue(QStringLiteral("RecentFolders"), QStringLiteral("GridFile"))
                  .toString(),
              Folder("grids"));
    // Remembered per kind: GridFile now starts in "grids", while Report, never used, still gets
    // the default folder.
    EXPECT_EQ(RecentFolders::StartFolder(Kind::GridFile), Folder("grids"));
    EXPECT_EQ(RecentFolders::StartFolder(Kind::Report), Folder("default"));
    EXPECT_EQ(desktop.messages.size(), 0);
}

TEST_F(RecentFoldersTest, CancelRemembersNothingAndAVanishedFolderFallsBack) {
    desktop.openAnswers = {Folder("grids") + QStringLiteral("/a.raw")};
    RecentFolders::ChooseOpenFile(desktop, Kind::UploadFile, {});
    // openAnswers is empty by now, which this desktop answers as a cancel.
    RecentFolders::ChooseOpenFile(desktop, Kind::UploadFile, {});  // cancelled
    EXPECT_EQ(RecentFolders::StartFolder(Kind::UploadFile), Folder("grids"));
    ASSERT_EQ(desktop.openRequests.size(), 2);
    // The cancel did not clear the folder, so the second dialog already started in "grids".
    EXPECT_EQ(desktop.openRequests[1].startFolder, Folder("grids"));

    ASSERT_TRUE(QDir(Folder("grids")).removeRecursively());
    // No default path was saved in this test, so a vanished folder falls straight back to home.
    EXPECT_EQ(RecentFolders::StartFolder(Kind::UploadFile), QDir::homePath());
}

TEST_F(RecentFoldersTest, AnUnwritableSettingsFileIsNoReasonToFail) {
    ScopedSettingsFile other;
    // A folder now sits where this settings file's path points, so nothing can be written to it.
    ASSERT_TRUE(QDir().mkpath(other.Path()));  // a folder where the file should be
    desktop.saveAnswers = {Folder("grids") + QStringLiteral("/x.txt")};
    EXPECT_EQ(RecentFolders::ChooseSaveFile(desktop, Kind::Report, {}),
              Folder("grids") + QStringLiteral("/x.txt"));
    // The choice still succeeded, yet nothing was remembered for Report and no message was shown.
    EXPECT_EQ(RecentFolders::StartFolder(Kind::Report), QDir::homePath());
    EXPECT_TRUE(desktop.messages.isEmpty());
}

}  // namespace
