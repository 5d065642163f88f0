#include <QDir>

#include "TransferPageFixture.h"
#include "serial/CSerialPort.h"
#include "support/StandIn.h"
#include "transfer/TransferState.h"
#include "transfer/ui/CMSFlexGrid.h"

namespace {

using namespace std::chrono_literals;

const QByteArray kLine1 = "1,A,100.000,200.000,10.000\r\n";
const QByteArray kLine2 = "2,B,101.500,201.000,10.100\r\n";

class DownloadPageTest : public TransferPageFixture {
protected:
    bool StartDownload() { return PressAndAnswer("downloadButton", ClickOk); }
    bool WaitForReceived(qsizetype size) {
        return QTest::qWaitFor([&] { return g_receiveText.Size() >= size; }, 5000);
    }
    QStringList RawFiles() const { return QDir(m_dir.path()).entryList({"*.raw"}, QDir::Files); }
};

TEST_F(DownloadPageTest, TwoLineExampleFillsTheGridAndSavesTheRawFile) {
    ASSERT_TRUE(StartDownload());
    ASSERT_TRUE(g_port.IsOpen());
    EXPECT_TRUE(m_page->IsTransferRunning());
    EXPECT_FALSE(Button("downloadButton")->isEnabled());

    m_instrument.Write(kLine1);
    ASSERT_TRUE(WaitForReceived(kLine1.size()));
    ASSERT_TRUE(WaitForTick());
    EXPECT_EQ(Grid().TextMatrix(8, 2), "Waiting:");
    EXPECT_EQ(Grid().TextMatrix(8, 4), "");

    m_instrument.Write(kLine2);
    ASSERT_TRUE(WaitForReceived(kLine1.size() + kLine2.size()));
    ASSERT_TRUE(WaitForTick());
    EXPECT_EQ(Grid().TextMatrix(8, 2), "Downloading:");
    EXPECT_EQ(Grid().TextMatrix(8, 4), "1");

    m_instrument.Write("\x04");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 5000));
    const QStringList files = RawFiles();
    ASSERT_EQ(files.size(), 1);
    const QString path = m_dir.filePath(files[0]);
    EXPECT_EQ(ReadFileBytes(path), kLine1 + kLine2);
    const ScriptedDesktop::Message& saved = m_desktop.messages.constLast();
    EXPECT_EQ(saved.text, "File save path:\n_______________________________\n\n" + path);
    EXPECT_EQ(saved.caption, "Auto Save OK");
    EXPECT_EQ(saved.icon, Desktop::Icon::Information);
    // The raw file holds the records: nothing to ask about before they are replaced.
    EXPECT_FALSE(Grid().EditState().HasUnsavedChanges());

    ASSERT_EQ(Grid().Rows(), 3);
    EXPECT_EQ(Grid().TextMatrix(1, 0), "1");
    EXPECT_EQ(Grid().TextMatrix(1, 1), "1");
    EXPECT_EQ(Grid().TextMatrix(1, 2), "A");
    EXPECT_EQ(Grid().TextMatrix(1, 5), "10.000");
    EXPECT_EQ(Grid().TextMatrix(2, 3), "101.500");
    EXPECT_FALSE(m_page->IsTransferRunning());
    EXPECT_FALSE(g_port.IsOpen());
    EXPECT_TRUE(Button("downloadButton")->isEnabled());
    EXPECT_TRUE(g_receiveText.IsEmpty());
    EXPECT_TRUE(g_receiveCopy.IsEmpty());
}

TEST_F(DownloadPageTest, ChosenFileIsWrittenExactly) {
    const QString chosen = m_dir.filePath("day1.txt");
    m_desktop.saveAnswers = {chosen};
    ASSERT_TRUE(PressAndAnswer("downloadButton", [](QDialog* dialog) {
        QTest::mouseClick(DialogButton(dialog, "browseButton"), Qt::LeftButton);
        ClickOk(dialog);
    }));
    m_instrument.Write(
        "7, X , 5 ,,9\r\nno comma\r\na,b,c,d,e,f,g,h,i\r\n\x04"
        "after");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 5000));
    EXPECT_EQ(ReadFileBytes(chosen), "7, X , 5 ,,9\r\nno comma\r\na,b,c,d,e,f,g,h,i\r\nafter");
    EXPECT_TRUE(RawFiles().isEmpty());
    ASSERT_EQ(Grid().Rows(), 4);
    const QStringList row1 = {"7", "X", "5", "", "9"};
    for (int col = 1; col <= 5; ++col) {
        EXPECT_EQ(Grid().TextMatrix(1, col), row1[col - 1]);
    }
    EXPECT_EQ(Grid().TextMatrix(2, 0), "2");
    EXPECT_EQ(Grid().TextMatrix(2, 1), "");
    EXPECT_EQ(Grid().TextMatrix(3, 7), "g");
}

TEST_F(DownloadPageTest, MissingAutoSaveFolderIsReportedAndTheRecordsStillReachTheGrid) {
    const QString missing = m_dir.filePath("gone");
    TransferSettings::StoreDefaultPath(m_settings.Path(), missing);
    ASSERT_TRUE(StartDownload());
    m_instrument.Write(kLine1 + kLine2 + "\x04");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 5000));
    const ScriptedDesktop::Message& failed = m_desktop.messages.constLast();
    EXPECT_TRUE(failed.text.startsWith("Open file failed!\n\n" + missing + "/"));
    EXPECT_EQ(failed.icon, Desktop::Icon::Exclamation);
    EXPECT_EQ(Grid().Rows(), 3);
    EXPECT_EQ(Grid().TextMatrix(2, 2), "B");
    // The grid is the records' only home: replacing them is asked about.
    EXPECT_TRUE(Grid().EditState().HasUnsavedChanges());
}

// Close keeps the grid as it stood; Clear empties it. Either way the thread is gone, the port
// closed and nothing written.
TEST_F(DownloadPageTest, CloseOrClearWhileReceivingEndsTheDownloadWithoutAFile) {
    for (const char* button : {"closeButton", "clearButton"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(StartDownload());
        m_instrument.Write(kLine1 + kLine2);
        ASSERT_TRUE(WaitForReceived(kLine1.size() + kLine2.size()));
        ASSERT_TRUE(WaitForTick());

        QTest::mouseClick(Button(button), Qt::LeftButton);
        EXPECT_FALSE(m_page->IsTransferRunning());
        EXPECT_FALSE(g_port.IsOpen());
        EXPECT_TRUE(g_receiveText.IsEmpty());
        const bool cleared = QByteArray(button) == "clearButton";
        EXPECT_EQ(Grid().TextMatrix(8, 2), cleared ? "" : "Downloading:");
        EXPECT_EQ(Grid().Rows(), 25);

        m_instrument.Write("\x04");
        QTest::qWait(400);
        EXPECT_TRUE(RawFiles().isEmpty());
        EXPECT_TRUE(m_desktop.messages.isEmpty());
    }
}

TEST_F(DownloadPageTest, CancelOpensNoPortAndLeavesTheGrid) {
    Grid().SetTextMatrix(3, 2, "kept");
    ASSERT_TRUE(PressAndAnswer("downloadButton", ClickCancel));
    EXPECT_FALSE(g_port.IsOpen());
    EXPECT_FALSE(m_page->IsTransferRunning());
    EXPECT_EQ(Grid().TextMatrix(3, 2), "kept");
}

TEST_F(DownloadPageTest, PortHeldByAnotherProgramIsNamed) {
    StandIn holder;
    ASSERT_TRUE(holder.Start({"--busy"}));
    TransferSettings::MapComPort(m_settings.Path(), 3, holder.DevicePath());
    TransferSettings::StorePortPosition(m_settings.Path(), 2);
    Grid().SetTextMatrix(3, 2, "kept");
    ASSERT_TRUE(StartDownload());
    ASSERT_EQ(m_desktop.messages.size(), 1);
    EXPECT_EQ(m_desktop.messages[0].text, "COM3 doesn't exist or be\nopened by another program!");
    EXPECT_EQ(m_desktop.messages[0].icon, Desktop::Icon::Exclamation);
    EXPECT_FALSE(m_page->IsTransferRunning());
    EXPECT_EQ(Grid().TextMatrix(3, 2), "kept");
}

TEST_F(DownloadPageTest, ASecondDownloadIsRefusedWhileOneReceives) {
    ASSERT_TRUE(StartDownload());
    EXPECT_FALSE(Button("downloadButton")->isEnabled());
    EXPECT_FALSE(Button("uploadButton")->isEnabled());
    // Enter in the page is the other way to Download: no dialog comes up.
    bool dialogShown = false;
    QTimer::singleShot(200, m_page.get(), [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
    });
    m_page->setFocus();
    QTest::keyClick(m_page.get(), Qt::Key_Return);
    QTest::qWait(300);
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(m_page->IsTransferRunning());

    m_instrument.Write(kLine1 + "\x04");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_page->IsTransferRunning(); }, 5000));
    EXPECT_EQ(RawFiles().size(), 1);
}

// The page's keys: Enter in the grid is Download (through its dialog), Escape is Close.
TEST_F(DownloadPageTest, EnterDownloadsAndEscapeCloses) {
    CMSFlexGrid* grid = m_page->GridView();
    bool dialogShown = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            dialogShown = true;
            ClickOk(dialog);
        }
    });
    poll.start();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(dialogShown);
    ASSERT_TRUE(m_page->IsTransferRunning());

    m_instrument.Write(kLine1);
    ASSERT_TRUE(WaitForReceived(kLine1.size()));
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(m_page->IsTransferRunning());
    EXPECT_FALSE(g_port.IsOpen());
    EXPECT_TRUE(g_receiveText.IsEmpty());
    EXPECT_TRUE(RawFiles().isEmpty());
}

TEST_F(DownloadPageTest, DestroyingThePageEndsTheDownload) {
    ASSERT_TRUE(StartDownload());
    m_instrument.Write(kLine1);
    ASSERT_TRUE(WaitForReceived(kLine1.size()));
    m_page.reset();
    EXPECT_FALSE(g_port.IsOpen());
    EXPECT_TRUE(RawFiles().isEmpty());
}

}  // namespace
