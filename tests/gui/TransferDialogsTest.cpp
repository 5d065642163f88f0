/*
 * Tests the download and upload transfer dialogs by their child widgets' object names, with a
 * ScriptedDesktop standing in for file prompts, message boxes and file opening. The
 * ScriptedDesktop records each request and answers from queued lists. Each test gets a scoped
 * current folder and settings file. StoreSerial writes serial positions into that settings file
 * before a dialog is built, and the dialog then shows them. Interface texts and the default save
 * target come from INI files written into the current folder. Rset is tested by answering the
 * nested modal port dialog from a zero-delay timer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "settings/SettingsStore.h"
#include "settings/ui/CComSetDlg.h"
#include "settings/ui/CComSettingLists.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDownloadDlg.h"
#include "transfer/ui/CUploadDlg.h"

namespace {

// The fixture's members are built fresh for each test, so stored positions, written INI files and
// the desktop's queues never carry over from one test to the next.
class TransferDialogsTest : public ::testing::Test {
protected:
    // findChild yields null when no child has that name and type, and Box and Click use the result
    // directly, so the names passed must exist in the dialog.
    template <typename T>
    static T* Child(QWidget* dialog, const char* name) {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    static QString Box(QWidget* dialog, const char* name) {
        return Child<QLineEdit>(dialog, name)->text();
    }
    static void Click(QWidget* dialog, const char* name) {
        QTest::mouseClick(Child<QPushButton>(dialog, name), Qt::LeftButton);
    }
    // Writes an INI value under ComStatus as a list position, not the shown value: the test below
    // stores Port 7 and expects "8", and stores Baud 3 and expects "9600".
    void StoreSerial(const QString& name, int position) {
        QSettings settings(m_settings.Path(), QSettings::IniFormat);
        settings.setValue("ComStatus/" + name, QString::number(position));
    }

    ScopedCurrentDir m_currentDir;
    ScopedSettingsFile m_settings;
    // Answers are used in order. Once a queue is empty, the prompt counts as cancelled, which is
    // why the second Browse in the save-target test changes nothing.
    ScriptedDesktop m_desktop;
};

// With no stored positions and no interface text file, the dialog shows built-in texts and
// defaults.
TEST_F(TransferDialogsTest, DownloadDialogShowsDefaultsWithoutAnyFile) {
    CDownloadDlg dialog(m_desktop);
    EXPECT_EQ(dialog.windowTitle(), "Receive");
    EXPECT_EQ(Child<QGroupBox>(&dialog, "noteGroup")->title(), "Receive");
    EXPECT_EQ(Child<QLabel>(&dialog, "noteLabel")->text(),
              "Press OK,then prepare instrument and send.");
    EXPECT_EQ(Child<QGroupBox>(&dialog, "comsetGroup")->title(), "Com setting");
    EXPECT_EQ(Box(&dialog, "portEdit"), "1");
    EXPECT_EQ(Box(&dialog, "baudEdit"), "1200");
    EXPECT_EQ(Box(&dialog, "dataBitsEdit"), "7");
    EXPECT_EQ(Box(&dialog, "stopBitsEdit"), "1.0");
    // The folder a time-stamped download goes to, beside the text's caption.
    EXPECT_EQ(Box(&dialog, "savePathEdit"),
              "Default save path (" + SettingsStore::LoadDefaultPath() + ")");
    // m_savePath keeps only the caption, while the edit adds the resolved default folder in
    // parentheses.
    EXPECT_EQ(dialog.m_savePath, "Default save path");
    EXPECT_TRUE(Child<QPushButton>(&dialog, "okButton")->isDefault());
}

TEST_F(TransferDialogsTest, BothDialogsShowTheStoredParameters) {
    StoreSerial("Port", 7);
    StoreSerial("Baud", 3);
    StoreSerial("Character", 0);
    StoreSerial("StopBit", 1);
    CDownloadDlg download(m_desktop);
    CUploadDlg upload(m_desktop);
    // Both dialog types are checked against the same four fields. SCOPED_TRACE names the dialog in
    // any failure.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&download, &upload}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        EXPECT_EQ(Box(dialog, "portEdit"), "8");
        EXPECT_EQ(Box(dialog, "baudEdit"), "9600");
        EXPECT_EQ(Box(dialog, "dataBitsEdit"), "8");
        EXPECT_EQ(Box(dialog, "stopBitsEdit"), "1.5");
    }
}

TEST_F(TransferDialogsTest, DownloadBrowseAndDefaultSetTheSaveTarget) {
    CDownloadDlg dialog(m_desktop);
    m_desktop.saveAnswers = {"/survey/day1.txt"};
    Click(&dialog, "browseButton");
    ASSERT_EQ(m_desktop.saveRequests.size(), 1);
    // Filters are a bar-separated list of label and pattern pairs, ending with a bar.
    EXPECT_EQ(m_desktop.saveRequests[0].filters, "*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.*|*.*|");
    EXPECT_TRUE(m_desktop.saveRequests[0].promptOverwrite);
    EXPECT_EQ(Box(&dialog, "savePathEdit"), "/survey/day1.txt");

    Click(&dialog, "browseButton");  // cancelled: nothing changes
    EXPECT_EQ(dialog.m_savePath, "/survey/day1.txt");

    // Without vellConfig.ini, Default sets the caption "Default" rather than a path.
    Click(&dialog, "defaultButton");  // no vellConfig.ini
    EXPECT_EQ(dialog.m_savePath, "Default");
    EXPECT_EQ(Box(&dialog, "savePathEdit"), "Default (" + SettingsStore::LoadDefaultPath() + ")");

    // Once vellConfig.ini names a File under DownloadComset, Default takes that path as the save
    // target.
    m_currentDir.WriteFile("vellConfig.ini", "[DownloadComset]\nFile=/data/in.txt\n");
    Click(&dialog, "defaultButton");
    EXPECT_EQ(dialog.m_savePath, "/data/in.txt");
}

TEST_F(TransferDialogsTest, DownloadDialogTextsComeFromTheInterfaceTextFile) {
    // Texts are read as UTF-8 from COM_LANGUAGE.ini in the current folder. Keys missing from it
    // keep their built-in text.
    m_currentDir.WriteFile("COM_LANGUAGE.ini",
                           "[DownloadComset]\nTitle=接收\nRset=重设\nFile=默认路径\n");
    CDownloadDlg dialog(m_desktop);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("接收"));
    EXPECT_EQ(Child<QPushButton>(&dialog, "rsetButton")->text(), QString::fromUtf8("重设"));
    EXPECT_EQ(Box(&dialog, "savePathEdit"),
              QString::fromUtf8("默认路径 (") + SettingsStore::LoadDefaultPath() + ")");
}

// Until a usable file is chosen, OK and Edit stay disabled, and accept() only raises an
// exclamation message.
TEST_F(TransferDialogsTest, UploadNeedsAChosenFileBeforeOk) {
    CUploadDlg dialog(m_desktop);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Sending");
    EXPECT_EQ(Child<QLabel>(&dialog, "noteLabel")->text(), "Start sending now.");
    EXPECT_EQ(Box(&dialog, "uploadFileEdit"), "Select data source");
    EXPECT_FALSE(Child<QPushButton>(&dialog, "editButton")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(&dialog, "okButton")->isEnabled());

    // OK reached another way (Enter) still says what is missing.
    dialog.accept();
    ASSERT_EQ(m_desktop.messages.size(), 1);
    EXPECT_EQ(m_desktop.messages[0].text, "Select the uploading file first");
    EXPECT_EQ(m_desktop.messages[0].icon, Desktop::Icon::Exclamation);
    EXPECT_TRUE(dialog.isVisible());

    // A share name is not a path on this system: OK stays off as for the placeholder.
    m_desktop.openAnswers = {"\\\\server\\share\\pts.txt", "/jobs/pts.txt"};
    Click(&dialog, "browseButton");
    EXPECT_FALSE(Child<QPushButton>(&dialog, "okButton")->isEnabled());
    dialog.accept();
    EXPECT_EQ(m_desktop.messages.size(), 2);
    EXPECT_TRUE(dialog.isVisible());

    Click(&dialog, "browseButton");
    ASSERT_EQ(m_desktop.openRequests.size(), 2);
    // mustExist is off, so a name typed in the open prompt reaches the dialog whether or not the
    // file exists.
    EXPECT_FALSE(m_desktop.openRequests[1].mustExist);
    EXPECT_EQ(m_desktop.openRequests[1].filters, "*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.*|*.*|");
    EXPECT_EQ(Box(&dialog, "uploadFileEdit"), "/jobs/pts.txt");
    ASSERT_TRUE(Child<QPushButton>(&dialog, "editButton")->isEnabled());
    Click(&dialog, "editButton");
    // Edit hands the chosen file to the desktop to open, and the dialog stays up.
    EXPECT_EQ(m_desktop.openedFiles, QStringList{"/jobs/pts.txt"});
    EXPECT_TRUE(dialog.isVisible());

    ASSERT_TRUE(Child<QPushButton>(&dialog, "okButton")->isEnabled());
    Click(&dialog, "okButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_uploadFile, "/jobs/pts.txt");
    // The count is still two, showing that a valid OK adds no message.
    EXPECT_EQ(m_desktop.messages.size(), 2);
}

// Rset runs the port parameter dialog over this one and then shows what is stored: the new
// port after OK there, the old one when it was closed without OK. The file and Edit stay.
TEST_F(TransferDialogsTest, RsetShowsWhatThePortParameterDialogStored) {
    // Creates the stored keys so the port dialog has values to start from.
    SettingsStore::CreateSettingsKeys();
    CUploadDlg dialog(m_desktop);
    dialog.show();
    m_desktop.openAnswers = {"/jobs/pts.txt"};
    Click(&dialog, "browseButton");

    // The port list index to pick, whether to press OK, and the port text expected afterwards.
    struct Step {
        int port;
        bool ok;
        const char* shown;
    };
    // Index 2 with OK shows "3". Index 5 cancelled leaves "3", the value stored by the first step.
    for (const Step step : {Step{2, true, "3"}, Step{5, false, "3"}}) {
        bool answered = false;
        // The click below does not return until the modal port dialog closes, so the zero-delay
        // timer fires inside that dialog's event loop and answers it there.
        QTimer::singleShot(0, &dialog, [&] {
            auto* portParameters = qobject_cast<CComSetDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(portParameters, nullptr);
            EXPECT_TRUE(dialog.isVisible());
            portParameters->Lists()->PortList()->setCurrentIndex(step.port);
            if (step.ok) {
                Click(portParameters, "okButton");
            } else {
                portParameters->reject();
            }
            answered = true;
        });
        Click(&dialog, "rsetButton");
        // Confirms the port dialog really came up and was answered, not skipped.
        EXPECT_TRUE(answered);
        EXPECT_EQ(Box(&dialog, "portEdit"), step.shown);
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Box(&dialog, "uploadFileEdit"), "/jobs/pts.txt");
    EXPECT_TRUE(Child<QPushButton>(&dialog, "editButton")->isEnabled());
}

}  // namespace
