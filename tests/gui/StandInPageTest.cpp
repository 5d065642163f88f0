// The data page's Download and Upload against the instrument stand-in, through the real buttons.
#include <QMessageBox>

#include "TransferPageFixture.h"
#include "serial/CSerialPort.h"
#include "support/StandIn.h"

namespace {

const QByteArray kLine1 = "1,A,100.000,200.000,10.000\r\n";
const QByteArray kLine2 = "2,B,101.500,201.000,10.100\r\n";

class StandInPageTest : public TransferPageFixture {
protected:
    // The stand-in on COM1.
    bool StartInstrument(StandIn& instrument, const QStringList& args) {
        if (!instrument.Start(args)) {
            return false;
        }
        TransferSettings::MapComPort(m_settings.Path(), 1, instrument.DevicePath());
        return true;
    }
    QStringList Row(int row) const {
        QStringList cells;
        for (int col = 1; col <= 7; ++col) {
            cells.append(m_page->Grid().TextMatrix(row, col));
        }
        return cells;
    }
    // The raw file the "Auto Save OK" message names.
    QString SavedPath() const {
        const QString text = m_desktop.messages.constLast().text;
        return text.mid(text.lastIndexOf('\n') + 1);
    }
};

TEST_F(StandInPageTest, DownloadsFillTheGridAndTheRawFile) {
    struct Case {
        const char* name;
        QByteArray sent;
        const char* baud;
        QByteArray file;
        QList<QStringList> rows;
    };
    const Case cases[] = {
        {"two-line example",
         kLine1 + kLine2 + "\x04",
         "9600",
         kLine1 + kLine2,
         {{"1", "A", "100.000", "200.000", "10.000", "", ""},
          {"2", "B", "101.500", "201.000", "10.100", "", ""}}},
        {"spaces, empty field, no comma, nine fields",
         "7, X , 5 ,,9\r\nno comma\r\na,b,c,d,e,f,g,h,i\r\n\x04",
         "115200",
         "7, X , 5 ,,9\r\nno comma\r\na,b,c,d,e,f,g,h,i\r\n",
         {{"7", "X", "5", "", "9", "", ""},
          {"", "", "", "", "", "", ""},
          {"a", "b", "c", "d", "e", "f", "g"}}},
        // Sent in one piece, the text after EOT arrives with it: no record, in neither.
        {"text after eot",
         kLine1 + "\x04"
                  "after",
         "0",
         kLine1,
         {{"1", "A", "100.000", "200.000", "10.000", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_desktop.messages.clear();
        StandIn instrument;
        const QString sent = m_dir.filePath("sent.bin");
        ASSERT_TRUE(StandIn::WriteFile(sent, c.sent));
        ASSERT_TRUE(StartInstrument(instrument, {"--send-raw", sent, "--baud", c.baud}));
        ASSERT_TRUE(PressAndAnswer("downloadButton", ClickOk));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 10000));
        EXPECT_EQ(m_desktop.messages.constLast().caption, "Auto Save OK");
        EXPECT_EQ(ReadFileBytes(SavedPath()), c.file);
        ASSERT_EQ(Grid().Rows(), c.rows.size() + 1);
        for (int row = 1; row <= c.rows.size(); ++row) {
            EXPECT_EQ(Grid().TextMatrix(row, 0), QString::number(row));
            EXPECT_EQ(Row(row), c.rows[row - 1]);
        }
        EXPECT_FALSE(m_page->IsTransferRunning());
        EXPECT_EQ(instrument.WaitForExit(), StandIn::kDone);
    }
}

// The three-line example, then a second upload that counts from 0 again. The pauses are short
// (the instrument's own are checked on the send thread) but each upload spans a tick of the
// page's progress (400 ms), so the count shows.
TEST_F(StandInPageTest, UploadsCountTheirLines) {
    using std::chrono::milliseconds;
    for (int row = 1; row < 25; ++row) {
        Grid().SetTextMatrix(row, 3, "old record");
    }
    m_page->SetUploadPauses({milliseconds(5), milliseconds(800)});
    StandIn instrument;
    const QString received = m_dir.filePath("received.bin");
    ASSERT_TRUE(StartInstrument(instrument, {"--receive", received}));
    ASSERT_TRUE(StartUpload(WriteFile("points.txt", "1,A,10.000\r\n\r\n3,C,30.000\r\n")));
    EXPECT_EQ(Grid().Rows(), 24);  // rows 1-23 emptied; titles and numbers stay
    EXPECT_EQ(Grid().TextMatrix(5, 3), "");
    EXPECT_EQ(Grid().TextMatrix(5, 0), "5");
    EXPECT_EQ(Grid().TextMatrix(0, 2), "   PT#");

    const QStringList counts = CountsUntilEnd();
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.back(), "2");
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(Grid().TextMatrix(8, 2), "Sent OK");
    EXPECT_EQ(Grid().TextMatrix(8, 3), "<************>");
    EXPECT_FALSE(PageTimer()->isActive());
    ASSERT_EQ(instrument.WaitForExit(), StandIn::kDone);
    EXPECT_EQ(ReadFileBytes(received), "1,A,10.000\r\n3,C,30.000\r\n\x04");

    // Two empty lines keep the second upload's count at 0 for its first tick: the first line
    // counts after two pauses, long enough for a tick that a loaded machine delays.
    m_page->SetUploadPauses({milliseconds(1000), milliseconds(5)});
    StandIn second;
    ASSERT_TRUE(StartInstrument(second, {"--receive", m_dir.filePath("second.bin")}));
    ASSERT_TRUE(StartUpload(WriteFile("second.txt", "\r\n\r\nABC\r\n")));
    EXPECT_EQ(CountsUntilEnd().value(0), "0");
    EXPECT_EQ(Grid().TextMatrix(8, 2), "Sent OK");
    EXPECT_EQ(second.WaitForExit(), StandIn::kDone);
    EXPECT_EQ(ReadFileBytes(m_dir.filePath("second.bin")), "ABC\r\n\x04");
}

}  // namespace

namespace {

// The stand-in is killed half way through a download of a thousand records: the page ends the
// download by itself, keeps the complete lines in the grid and every byte in a partial raw
// file, and says so. With VELLCOMM_SCREENSHOT_DIR set, the page and the message are saved there
// as pictures.
TEST_F(StandInPageTest, KillingTheInstrumentHalfWayKeepsWhatArrived) {
    QByteArray records;
    for (int i = 1; i <= 1000; ++i) {
        records +=
            QByteArray::number(i) + ",A" + QByteArray::number(i) + ",100.000,200.000,10.000\n";
    }
    const QString file = m_dir.filePath("records.txt");
    ASSERT_TRUE(StandIn::WriteFile(file, records));
    StandIn instrument;
    ASSERT_TRUE(StartInstrument(instrument, {"--send", file, "--baud", "115200"}));
    ASSERT_TRUE(PressAndAnswer("downloadButton", ClickOk));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_page->ReceivedSize() > 8000; }, 10000));
    EXPECT_EQ(instrument.Terminate(), StandIn::kTerminated);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 3000));
    EXPECT_FALSE(m_page->IsTransferRunning());

    const QString text = m_desktop.messages.constLast().text;
    const QString partial = text.mid(text.lastIndexOf('\n') + 1);
    EXPECT_TRUE(partial.endsWith("-partial.raw")) << text.toStdString();
    const QByteArray kept = ReadFileBytes(partial);
    QByteArray sent;
    for (const QByteArray& line : records.split('\n')) {
        if (!line.isEmpty()) {
            sent += line + "\r\n";
        }
    }
    EXPECT_TRUE(sent.startsWith(kept));
    EXPECT_LT(kept.size(), sent.size());
    const qsizetype lines = kept.count("\r\n");
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("%1 lines arrived; the end mark never came.\n").arg(lines)));
    EXPECT_TRUE(text.contains("The instrument was disconnected"));
    EXPECT_EQ(Grid().Rows(), lines + 1);

    const QString folder = qEnvironmentVariable("VELLCOMM_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(m_page->grab().save(folder + "/download-hangup-page.png"));
        QMessageBox box(QMessageBox::Warning, Desktop::ApplicationTitle(), text, QMessageBox::Ok,
                        m_page.get());
        box.show();
        QApplication::processEvents();
        EXPECT_TRUE(box.grab().save(folder + "/download-hangup-message.png"));
    }
}

}  // namespace
