/*
 * Tests the import dialog's texts, layout list and OK handling, against a scoped current
 * directory, a scoped settings file and a scripted desktop. The desktop records open requests and
 * messages and returns queued file names. The tests cover the default texts and those read from
 * COM_LANGUAGE.ini in the current directory, and the preselection of the stored layout. They also
 * cover OK refused for a prompt or bare name while the layout is still saved, acceptance after
 * Browse, and refusal when the settings cannot be written.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "convert/ui/CInputTypeDlg.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"

namespace {

class InputTypeDlg : public ::testing::Test {
protected:
    void SetUp() override {
        // As the COM setting page does at start.
        ASSERT_TRUE(SettingsStore::CreateSettingsKeys().Ok());
    }

    // Looks up a child by object name. A missing one records a named failure, and whatever
    // findChild returned is handed back.
    template <typename T>
    T* Child(CInputTypeDlg& dialog, const char* name) {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void Click(CInputTypeDlg& dialog, const char* button) {
        QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
    }

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
};

TEST_F(InputTypeDlg, ShowsTheLayoutsTheStoredChoiceAndThePrompt) {
    ASSERT_TRUE(SettingsStore::SaveInputType(3).Ok());
    CInputTypeDlg dialog(desktop);
    EXPECT_EQ(dialog.windowTitle(), "Import NEZ data");
    EXPECT_EQ(Child<QPushButton>(dialog, "browseButton")->text(), "Browse");
    EXPECT_EQ(Child<QGroupBox>(dialog, "fileGroup")->title(), "Select source file");
    EXPECT_EQ(Child<QGroupBox>(dialog, "formatGroup")->title(), "Source data format");
    EXPECT_EQ(Child<QLineEdit>(dialog, "pathEdit")->text(), "Select the source file first");
    EXPECT_TRUE(Child<QLineEdit>(dialog, "pathEdit")->isReadOnly());

    QComboBox* list = Child<QComboBox>(dialog, "layoutList");
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        entries.append(list->itemText(i));
    }
    EXPECT_EQ(entries, (QStringList{"(1)   PT#,X,Y,Z,PCode", "(2)   PT#,Y,X,Z,PCode",
                                    "(3)   PT#,PCode,X,Y,Z", "(4)   PT#,PCode,Y,X,Z",
                                    "(5)   Num,PT#,PCode,Y,X,Z(KQ700)"}));
    // The stored 3 selects list index 3, the fourth entry.
    EXPECT_EQ(list->currentIndex(), 3);
}

TEST_F(InputTypeDlg, TextsComeFromTheInterfaceTextFile) {
    // The file sits in the scoped current directory. Its [DataType] keys replace the default
    // title, button and group texts.
    dir.WriteFile("COM_LANGUAGE.ini",
                  "[DataType]\nInputTitle=导入坐标\nBrowse=浏览\nImportfile=源文件\n"
                  "Importformat=源格式\n");
    CInputTypeDlg dialog(desktop);
    EXPECT_EQ(dialog.windowTitle(), "导入坐标");
    EXPECT_EQ(Child<QPushButton>(dialog, "browseButton")->text(), "浏览");
    EXPECT_EQ(Child<QGroupBox>(dialog, "fileGroup")->title(), "源文件");
    EXPECT_EQ(Child<QGroupBox>(dialog, "formatGroup")->title(), "源格式");
}

TEST_F(InputTypeDlg, OkWithoutAnAbsolutePathRefusesButStoresTheLayout) {
    CInputTypeDlg dialog(desktop);
    dialog.show();
    Child<QComboBox>(dialog, "layoutList")->setCurrentIndex(4);
    // The first OK sees only the prompt text; the second, after Browse returns "coords.txt", sees
    // a name with no directory. Both get the same warning, yet layout 4 is saved and the dialog
    // stays open.
    Click(dialog, "okButton");  // still the prompt
    desktop.openAnswers = {QStringLiteral("coords.txt")};
    Click(dialog, "browseButton");
    Click(dialog, "okButton");  // a bare file name
    EXPECT_EQ(desktop.MessageTexts(),
              (QStringList{"Select the file first!", "Select the file first!"}));
    EXPECT_EQ(desktop.messages.first().icon, Desktop::Icon::Exclamation);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(SettingsStore::LoadInputType(), 4);
}

TEST_F(InputTypeDlg, BrowseThenOkAccepts) {
    CInputTypeDlg dialog(desktop);
    dialog.show();
    // No answer is queued, so the open request is cancelled.
    Click(dialog, "browseButton");  // cancelled: the prompt stays
    EXPECT_EQ(Child<QLineEdit>(dialog, "pathEdit")->text(), "Select the source file first");
    const QString path = dir.FilePath("coords.txt");
    desktop.openAnswers = {path};
    Click(dialog, "browseButton");
    ASSERT_EQ(desktop.openRequests.size(), 2);
    // Filters come as pipe-separated pattern pairs, ending with a pipe.
    EXPECT_EQ(desktop.openRequests.first().filters, "*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.*|*.*|");
    EXPECT_EQ(desktop.openRequests.first().defaultExtension, "");
    EXPECT_EQ(Child<QLineEdit>(dialog, "pathEdit")->text(), path);

    Child<QComboBox>(dialog, "layoutList")->setCurrentIndex(1);
    Click(dialog, "okButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    // The chosen list index and the browsed path are returned, and the index is also saved.
    EXPECT_EQ(dialog.Layout(), 1);
    EXPECT_EQ(dialog.Path(), path);
    EXPECT_EQ(SettingsStore::LoadInputType(), 1);
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST(InputTypeDlgWithoutSettings, OkStopsWhenTheSettingsCannotBeWritten) {
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;  // the store's groups were never created
    ScriptedDesktop desktop;
    desktop.openAnswers = {dir.FilePath("coords.txt")};
    CInputTypeDlg dialog(desktop);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("browseButton")),
                      Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    // Without the store's groups the layout cannot be saved, so OK shows this message and the
    // dialog is not accepted.
    EXPECT_EQ(desktop.MessageTexts(), QStringList{"Save User set failed"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

}  // namespace
