// A running transfer on the page: closing asks first, and the page reports its figures for the
// status line beside the progress row.
#include "gui/TransferPageFixture.h"

#include <QSignalSpy>

#include "serial/CSerialPort.h"
#include "transfer/TransferState.h"

namespace {

class TransferStatusTest : public TransferPageFixture {};

TEST_F(TransferStatusTest, ClosingDuringADownloadAsksAndCancelKeepsItRunning) {
    EXPECT_TRUE(m_page->MayClose());  // nothing running, nothing typed
    EXPECT_TRUE(m_desktop.questions.isEmpty());

    QSignalSpy status(m_page.get(), &CDataPage::TransferStatus);
    ASSERT_TRUE(PressAndAnswer("downloadButton", ClickOk));
    m_instrument.Write("1,A,,1.000,2.000,3.000,10.000\r\n2,B,");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !status.isEmpty() &&
                   status.constLast().first().toString().startsWith("Received 35 bytes, ");
        },
        5000))
        << (status.isEmpty() ? std::string() : status.constLast().first().toString().toStdString());

    m_desktop.askAnswers = {QStringLiteral("Cancel")};
    EXPECT_FALSE(m_page->MayClose());
    ASSERT_EQ(m_desktop.questions.size(), 1);
    EXPECT_EQ(m_desktop.questions.first().text,
              "A download is running: stop it and keep what arrived?");
    EXPECT_TRUE(m_page->IsTransferRunning());

    m_desktop.askAnswers = {QStringLiteral("Stop and keep")};
    EXPECT_TRUE(m_page->MayClose());
    EXPECT_FALSE(m_page->IsTransferRunning());
}

}  // namespace
