#include <QDir>

#include <csignal>

#include "TransferPageFixture.h"
#include "grid/ui/GridView.h"
#include "platform/TerminationSignals.h"
#include "serial/CSerialPort.h"
#include "support/StandIn.h"

namespace {

using namespace std::chrono_literals;

const QByteArray kLine1 = "1,A,100.000,200.000,10.000\r\n";
const QByteArray kLine2 = "2,B,101.500,201.000,10.100\r\n";

class DownloadPageTest : public TransferPageFixture {
protected:
    bool StartDownload() { return PressAndAnswer("downloadButton", ClickOk); }
    bool WaitForReceived(qsizetype size) {
        return QTest::qWaitFor([&] { return m_page->ReceivedSize() >= size; }, 5000);
    }
    QStringList RawFiles() const { return QDir(m_dir.path()).entryList({"*.raw"}, QDir::Files); }
};

TEST_F(DownloadPageTest, TwoLineExampleFillsTheGridAndSavesTheRawFile) {
    ASSERT_TRUE(StartDownload());
    ASSERT_FALSE(PortFree());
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
    EXPECT_TRUE(PortFree());
    EXPECT_TRUE(Button("downloadButton")->isEnabled());
    EXPECT_EQ(m_page->ReceivedSize(), 0);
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
    EXPECT_EQ(ReadFileBytes(chosen), "7, X , 5 ,,9\r\nno comma\r\na,b,c,d,e,f,g,h,i\r\n");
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

// Close keeps what arrived: the complete lines in the grid, every byte in a partial raw file, and
// a message that says how many lines came. Clear, Open, Coor Import and closing the window ask
// first and, once the user agrees, keep it the same way before they go on. Either way the thread
// is gone and the port closed.
TEST_F(DownloadPageTest, EveryWayOutOfADownloadKeepsWhatArrived) {
    const QByteArray cut = "3,C,10";
    const QString grid = WriteFile("grid.txt", "9,E,1,2,3\r\n");
    struct Case {
        const char* name;
        std::function<void()> press;
        int rowsAfter;  // the grid once the command has gone on
    };
    const QList<Case> cases = {
        {"Close", [&] { QTest::mouseClick(Button("closeButton"), Qt::LeftButton); }, 3},
        {"Clear", [&] { QTest::mouseClick(Button("clearButton"), Qt::LeftButton); }, 25},
        {"Open",
         [&] {
             m_desktop.openAnswers = {grid};
             QTest::mouseClick(Button("openButton"), Qt::LeftButton);
         },
         25},
        {"Close the window", [&] { EXPECT_TRUE(m_page->MayClose()); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_desktop.messages.clear();
        m_desktop.questions.clear();
        ASSERT_TRUE(StartDownload());
        m_instrument.Write(kLine1 + kLine2 + cut);
        ASSERT_TRUE(WaitForReceived(kLine1.size() + kLine2.size() + cut.size()));
        ASSERT_TRUE(WaitForTick());

        m_desktop.askAnswers = {"Stop and keep"};
        c.press();
        if (QByteArray(c.name) != "Close") {
            ASSERT_EQ(m_desktop.questions.size(), 1);
            EXPECT_EQ(m_desktop.questions[0].text,
                      "A download is running: stop it and keep what arrived?");
        }
        EXPECT_FALSE(m_page->IsTransferRunning());
        EXPECT_TRUE(PortFree());
        EXPECT_EQ(m_page->ReceivedSize(), 0);  // handed over to the file and the grid
        EXPECT_EQ(Grid().Rows(), c.rowsAfter);
        const QStringList files = RawFiles();
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(files[0].endsWith("-partial.raw")) << files[0].toStdString();
        EXPECT_EQ(ReadFileBytes(m_dir.filePath(files[0])), kLine1 + kLine2 + cut);
        ASSERT_EQ(m_desktop.messages.size(), 1);
        EXPECT_TRUE(m_desktop.messages[0].text.startsWith(
            "2 lines arrived; the end mark never came.\nThe download was stopped by Close."));
        EXPECT_TRUE(m_desktop.messages[0].text.endsWith(m_dir.filePath(files[0])));
        QFile::remove(m_dir.filePath(files[0]));
    }
}

// A logout's SIGHUP (or SIGTERM) reaches the event loop; the window then ends the download as
// Close does, keeping what arrived, and hands back the message for standard error.
TEST_F(DownloadPageTest, ALogoutSignalEndsTheDownloadAndKeepsWhatArrived) {
    TerminationSignals terminations;
    int received = 0;
    QString message;
    QObject::connect(&terminations, &TerminationSignals::Received, m_page.get(), [&](int signal) {
        received = signal;
        message = m_page->EndTransferForExit(QStringLiteral("The download was stopped by %1.")
                                                 .arg(TerminationSignals::Name(signal)));
    });
    ASSERT_TRUE(StartDownload());
    m_instrument.Write(kLine1 + "2,B");
    ASSERT_TRUE(WaitForReceived(kLine1.size() + 3));
    ::raise(SIGHUP);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received != 0; }, 5000));
    EXPECT_EQ(received, SIGHUP);
    EXPECT_TRUE(
        message.startsWith("1 lines arrived; the end mark never came.\nThe download was "
                           "stopped by SIGHUP."))
        << message.toStdString();
    EXPECT_FALSE(m_page->IsTransferRunning());
    EXPECT_TRUE(PortFree());
    const QStringList files = RawFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(ReadFileBytes(m_dir.filePath(files[0])), kLine1 + "2,B");
    EXPECT_TRUE(m_desktop.messages.isEmpty());  // nobody is left to read a message box
}

// Cancel leaves the download running.
TEST_F(DownloadPageTest, ClearDuringADownloadCanBeCancelled) {
    ASSERT_TRUE(StartDownload());
    m_instrument.Write(kLine1);
    ASSERT_TRUE(WaitForReceived(kLine1.size()));
    m_desktop.askAnswers = {"Cancel"};
    QTest::mouseClick(Button("clearButton"), Qt::LeftButton);
    EXPECT_TRUE(m_page->IsTransferRunning());
    m_instrument.Write(kLine2 + "\x04");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 5000));
    EXPECT_EQ(m_desktop.messages[0].caption, "Auto Save OK");
    EXPECT_EQ(Grid().Rows(), 3);
}

// With nothing received Close stays silent, and row 8 says the transfer was stopped.
TEST_F(DownloadPageTest, CloseBeforeAnythingArrivedIsSilent) {
    ASSERT_TRUE(StartDownload());
    ASSERT_TRUE(WaitForTick());
    QTest::mouseClick(Button("closeButton"), Qt::LeftButton);
    EXPECT_FALSE(m_page->IsTransferRunning());
    EXPECT_EQ(Grid().TextMatrix(8, 2), "Stopped");
    EXPECT_EQ(Grid().TextMatrix(8, 3), "");
    EXPECT_TRUE(m_desktop.messages.isEmpty());
    EXPECT_TRUE(RawFiles().isEmpty());
}

// The instrument hangs up half way: the download ends by itself, keeps the complete lines in
// the grid and every byte in the partial file, and says the instrument was disconnected.
TEST_F(DownloadPageTest, HangUpEndsTheDownloadAndKeepsWhatArrived) {
    ASSERT_TRUE(StartDownload());
    m_instrument.Write(kLine1 + kLine2 + "3,C");
    ASSERT_TRUE(WaitForReceived(kLine1.size() + kLine2.size() + 3));
    m_instrument.HangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 5000));
    EXPECT_FALSE(m_page->IsTransferRunning());
    ASSERT_EQ(Grid().Rows(), 3);
    EXPECT_EQ(Grid().TextMatrix(1, 2), "A");
    const QStringList files = RawFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(ReadFileBytes(m_dir.filePath(files[0])), kLine1 + kLine2 + "3,C");
    const QString text = m_desktop.messages[0].text;
    EXPECT_TRUE(text.startsWith("2 lines arrived; the end mark never came.\n"));
    EXPECT_TRUE(text.contains("The instrument was disconnected")) << text.toStdString();
}

// An instrument without records sends the end mark alone: the download ends, nothing written.
TEST_F(DownloadPageTest, EndMarkAloneEndsWithNoRecords) {
    ASSERT_TRUE(StartDownload());
    m_instrument.Write("\x04");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 5000));
    EXPECT_FALSE(m_page->IsTransferRunning());
    EXPECT_TRUE(m_desktop.messages[0].text.startsWith("No records received"));
    EXPECT_TRUE(RawFiles().isEmpty());
    EXPECT_EQ(Grid().Rows(), 25);
    EXPECT_EQ(Grid().TextMatrix(8, 2), "");
}

// A full disk at the end: the bytes go to the recovery folder, and the message says where and
// gives the system's reason.
TEST_F(DownloadPageTest, AFailedSaveGoesToTheRecoveryFolder) {
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    m_desktop.saveAnswers = {QStringLiteral("/dev/full")};
    ASSERT_TRUE(PressAndAnswer("downloadButton", [](QDialog* dialog) {
        QTest::mouseClick(DialogButton(dialog, "browseButton"), Qt::LeftButton);
        ClickOk(dialog);
    }));
    m_instrument.Write(kLine1 + "\x04");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 5000));
    qunsetenv("XDG_DATA_HOME");
    const QString text = m_desktop.messages[0].text;
    EXPECT_TRUE(text.startsWith("Write file failed!\n\n/dev/full\nNo space left on device"))
        << text.toStdString();
    const QStringList recovered =
        QDir(data.path() + "/vellcomm/recovered").entryList({"*.raw"}, QDir::Files);
    ASSERT_EQ(recovered.size(), 1);
    EXPECT_TRUE(text.contains(recovered[0]));
    EXPECT_EQ(ReadFileBytes(data.path() + "/vellcomm/recovered/" + recovered[0]), kLine1);
}

TEST_F(DownloadPageTest, CancelOpensNoPortAndLeavesTheGrid) {
    Grid().SetTextMatrix(3, 2, "kept");
    ASSERT_TRUE(PressAndAnswer("downloadButton", ClickCancel));
    EXPECT_TRUE(PortFree());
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
    EXPECT_TRUE(m_desktop.messages[0].text.startsWith(
        "COM3 doesn't exist or be\nopened by another program!\n\n"));
    EXPECT_TRUE(m_desktop.messages[0].text.contains("In use by process "));
    EXPECT_EQ(m_desktop.messages[0].icon, Desktop::Icon::Exclamation);
    EXPECT_FALSE(m_page->IsTransferRunning());
    EXPECT_EQ(Grid().TextMatrix(3, 2), "kept");
}

TEST_F(DownloadPageTest, ASecondDownloadIsRefusedWhileOneReceives) {
    ASSERT_TRUE(StartDownload());
    EXPECT_FALSE(Button("downloadButton")->isEnabled());
    EXPECT_FALSE(Button("uploadButton")->isEnabled());
    // Enter in the page is the other way to Download: no dialog comes up.
    bool looked = false;
    bool dialogShown = false;
    QTimer::singleShot(200, m_page.get(), [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
        looked = true;
    });
    m_page->setFocus();
    QTest::keyClick(m_page.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return looked; }, 5000));
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(m_page->IsTransferRunning());

    m_instrument.Write(kLine1 + "\x04");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_page->IsTransferRunning(); }, 5000));
    EXPECT_EQ(RawFiles().size(), 1);
}

// The page's keys: Enter in the grid is Download (through its dialog), Escape is Close.
TEST_F(DownloadPageTest, EnterDownloadsAndEscapeCloses) {
    GridView* grid = m_page->GridWidget();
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
    EXPECT_TRUE(PortFree());
    // Escape is Close: the line that came is kept in a partial file.
    const QStringList files = RawFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(ReadFileBytes(m_dir.filePath(files[0])), kLine1);
}

TEST_F(DownloadPageTest, DestroyingThePageEndsTheDownloadAndKeepsWhatArrived) {
    ASSERT_TRUE(StartDownload());
    m_instrument.Write(kLine1);
    ASSERT_TRUE(WaitForReceived(kLine1.size()));
    m_page.reset();
    EXPECT_TRUE(PortFree());
    // What arrived was on disk as it came, and stays there.
    const QStringList files = RawFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith("-partial.raw"));
    EXPECT_EQ(ReadFileBytes(m_dir.filePath(files[0])), kLine1);
}

}  // namespace

namespace {

// Records sent with 7 data bits and even parity, read with 8 and none: the parity bit lands in
// the top bit, so CR and the commas are gone.
QByteArray ParityGarbled(const QByteArray& bytes) {
    QByteArray out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out.append(static_cast<char>(byte | (__builtin_popcount(byte) % 2 != 0 ? 0x80 : 0)));
    }
    return out;
}

// Garbled bytes, whether the end mark came or Close ended the download: the message after it
// says the line settings probably differ, below what it said before.
TEST_F(DownloadPageTest, GarbledBytesSayTheSettingsProbablyDiffer) {
    const QByteArray garbled = ParityGarbled(kLine1 + kLine2);
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed" : "end mark");
        m_desktop.messages.clear();
        ASSERT_TRUE(StartDownload());
        m_instrument.Write(close ? garbled : garbled + "\x04");
        ASSERT_TRUE(WaitForReceived(garbled.size()));
        if (close) {
            ASSERT_TRUE(WaitForTick());
            QTest::mouseClick(Button("closeButton"), Qt::LeftButton);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 5000));
        const QString text = m_desktop.messages.constLast().text;
        // The parity bit eats CR but not LF, and a lone LF ends a line: both lines count.
        EXPECT_TRUE(text.startsWith(close ? "2 lines arrived; the end mark never came."
                                          : "File save path:\n"))
            << text.toStdString();
        EXPECT_TRUE(
            text.endsWith("the line settings probably differ from the instrument's. "
                          "Compare the baud rate, data bits, parity and stop bits with "
                          "the instrument's communication menu."))
            << text.toStdString();
        for (const QString& file : RawFiles()) {
            QFile::remove(m_dir.filePath(file));
        }
    }
}

}  // namespace
