// The "Diagnose..." buttons of the setting tab and "Comm set", and the dialog they open: its
// findings, the list of what a support bundle holds, and saving exactly that.
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include "diag/ui/DiagnosisDlg.h"
#include "settings/SettingsStore.h"
#include "settings/ui/CComSetDlg.h"
#include "settings/ui/CComSettingPage.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "support/TransferSettings.h"

namespace {

// Presses `button` on `parent` and hands the dialog it opens to `look` before closing it.
void PressAndLook(QWidget& parent, const char* button,
                  const std::function<void(DiagnosisDlg&)>& look) {
    // Stays false if the callback never runs, or if its ASSERT returns early, so the EXPECT after
    // the click catches a dialog that never appeared.
    bool looked = false;
    // Queued before the click because the dialog runs modally inside click(). The zero-delay timer
    // fires within the dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DiagnosisDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        look(*dialog);
        looked = true;
        // Pressing Close ends the modal loop, which lets the button click return.
        dialog->findChild<QPushButton*>("closeButton")->click();
    });
    parent.findChild<QPushButton*>(button)->click();
    EXPECT_TRUE(looked);
}

class DiagnosisDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::CreateSettingsKeys();
        // Maps COM3 to a device path that is not present, so the diagnosis has a missing-device
        // finding to report.
        TransferSettings::MapComPort(m_settings.Path(), 3, "/dev/vellcomm-test-gone");
        TransferSettings::StorePortPosition(m_settings.Path(), 2);  // COM3
        TransferSettings::StoreDefaultPath(m_settings.Path(), m_dir.path());
        // The recovery folder is looked in too: an empty one of this test's, not the user's,
        // where other tests leave downloads.
        m_previousDataHome = qgetenv("XDG_DATA_HOME");
        // The previous value is kept so TearDown can restore it. If it was empty, TearDown unsets
        // the variable instead.
        qputenv("XDG_DATA_HOME", m_dataHome.path().toLocal8Bit());
    }
    void TearDown() override {
        if (m_previousDataHome.isEmpty()) {
            qunsetenv("XDG_DATA_HOME");
        } else {
            qputenv("XDG_DATA_HOME", m_previousDataHome);
        }
    }
    ScopedSettingsFile m_settings;
    QTemporaryDir m_dir;
    QTemporaryDir m_dataHome;
    QByteArray m_previousDataHome;
    ScriptedDesktop m_desktop;
};

TEST_F(DiagnosisDlgTest, SettingTabShowsTheFindingsOfTheStoredPort) {
    CComSettingPage page(m_desktop);
    PressAndLook(page, "diagnoseButton", [](DiagnosisDlg& dialog) {
        const QString text = dialog.findChild<QTextBrowser*>("findingsView")->toPlainText();
        EXPECT_TRUE(
            text.contains("COM3 maps to /dev/vellcomm-test-gone (settings file), which "
                          "is not present."))
            << text.toStdString();
        EXPECT_TRUE(text.contains("Fix: Plug the instrument's cable"));
        EXPECT_TRUE(text.contains("Stored line settings: COM3"));
        // Every finding of the diagnosis is on screen.
        for (const Finding& finding : dialog.Result().findings) {
            EXPECT_TRUE(text.contains(finding.text)) << finding.text.toStdString();
        }
    });
}

TEST_F(DiagnosisDlgTest, SavesExactlyTheListedFiles) {
    {
        // A raw file in the default path, which the bundle lists under downloads/.
        QFile raw(m_dir.filePath("01-01-2026-10-00.raw"));
        ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
        raw.write("1,A,100.000,200.000,10.000\r\n");
    }
    const QString bundle = m_dir.filePath("bundle.tar.gz");
    // The scripted save chooser returns this path when the bundle is saved.
    m_desktop.saveAnswers = {bundle};
    CComSetDlg commSet(m_desktop);
    PressAndLook(commSet, "diagnoseButton", [&](DiagnosisDlg& dialog) {
        auto* list = dialog.findChild<QListWidget*>("bundleContents");
        QStringList listed;
        for (int i = 0; i < list->count(); ++i) {
            // List items read "name: ..."; the text before the first colon is the file name
            // compared with the archive.
            listed << list->item(i)->text().section(':', 0, 0);
        }
        EXPECT_EQ(listed, QStringList({"diagnosis.txt", "version.txt", "VellComm.conf", "ports.txt",
                                       "downloads/01-01-2026-10-00.raw"}));
        dialog.findChild<QPushButton*>("saveBundleButton")->click();
        QProcess tar;
        // tar -tzf prints one member per line. The folder prefix is stripped below so names and
        // order can be compared with the list.
        tar.start("tar", {"-tzf", bundle});
        ASSERT_TRUE(tar.waitForFinished());
        QStringList inside =
            QString::fromUtf8(tar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        inside.replaceInStrings("vellcomm-support/", "");
        EXPECT_EQ(inside, listed);
    });
    ASSERT_EQ(m_desktop.saveRequests.size(), 1);
    // The save chooser was asked to warn before replacing an existing file.
    EXPECT_TRUE(m_desktop.saveRequests[0].promptOverwrite);
    ASSERT_FALSE(m_desktop.messages.isEmpty());
    // The last message names the exact path the bundle was written to.
    EXPECT_EQ(m_desktop.messages.constLast().text, "Support bundle saved:\n" + bundle);
}

}  // namespace
