// The data page's transfer commands: Download, Upload, the page timer that shows their progress
// and finishes a download, and the stopping of a running transfer.
#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include "grid/GridLayout.h"
#include "platform/Desktop.h"
#include "serial/CSerialPort.h"
#include "settings/PortParameters.h"
#include "settings/SettingsStore.h"
#include "transfer/DownloadGrid.h"
#include "transfer/RawDownloadFile.h"
#include "transfer/TransferProgress.h"
#include "transfer/TransferState.h"
#include "transfer/TransferStatusText.h"
#include "transfer/ui/CDataPage.h"
#include "transfer/ui/CDownloadDlg.h"
#include "transfer/ui/CUploadDlg.h"

namespace {

constexpr int kDownloadTickMs = 300;
constexpr int kUploadTickMs = 400;

// The message for a raw file that could not be written; the records still reach the grid.
QString RawFileFailedMessage(const QString& path, const RawDownloadFile::WriteResult& result) {
    return QStringLiteral("%1\n\n%2\n%3\n\nThe received records are in the grid: %4 keeps them.")
        .arg(result.created ? QStringLiteral("Write file failed!")
                            : QStringLiteral("Open file failed!"),
             path, result.error, QStringLiteral("Save"));
}

}  // namespace

void CDataPage::OnOK() {
    if (m_transferRunning || !MayDiscardGrid()) {
        return;
    }
    CDownloadDlg dialog(m_desktop, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const PortParameters port = StoredPortParameters();
    g_savePath = QDir::isAbsolutePath(dialog.m_savePath) ? dialog.m_savePath : QString();
    if (!OpenPortWith(g_port, port)) {
        m_desktop.ShowMessage(PortNotOpenedMessage(port), Desktop::Icon::Exclamation);
        return;
    }
    GridLayout::ClearAndReset(m_gridModel);
    g_port.PurgeQueues();
    m_timer->start(kDownloadTickMs);
    m_transferMode = 1;
    g_receiveText.Clear();
    g_receiveCopy.Clear();
    m_receiveThread.Start(g_port, g_receiveText, g_receiveCopy);
    SetTransferRunning(true);
}

void CDataPage::OnUpload() {
    if (m_transferRunning || !MayDiscardGrid()) {
        return;
    }
    CUploadDlg dialog(m_desktop, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const PortParameters port = StoredPortParameters();
    g_uploadPath = dialog.m_uploadFile;
    if (!OpenPortWith(g_port, port)) {
        m_desktop.ShowMessage(PortNotOpenedMessage(port), Desktop::Icon::Exclamation);
        return;
    }
    {
        // An upload writes no records: rows 1 to 23 are emptied for the progress row, the
        // titles and row numbers stay.
        GridModel::BulkUpdate bulk(m_gridModel);
        m_gridModel.SetRows(24);
        for (int row = 1; row < 24; ++row) {
            for (int col = 1; col <= 7; ++col) {
                m_gridModel.SetTextMatrix(row, col, QString());
            }
        }
        m_gridModel.EditState().MarkSaved();  // what was there is gone; the rows are progress
    }
    m_transferMode = 0;
    g_port.PurgeQueues();
    m_timer->start(kUploadTickMs);
    g_receiveText.Clear();
    g_sentLines = 0;
    m_sendThread.Start(g_port, g_uploadPath, g_sentLines);
    SetTransferRunning(true);
}

void CDataPage::StopTransfer() {
    m_receiveThread.RequestStop();
    m_sendThread.RequestStop();
    // Closing the port also cuts short a wait for input on the receive thread.
    g_port.ClosePort();
    g_port.PurgeQueues();
    m_timer->stop();
    m_receiveThread.Join();
    m_sendThread.Join();
    SetTransferRunning(false);
}

void CDataPage::SetTransferRunning(bool running) {
    if (running && !m_transferRunning) {
        m_transferClock.start();
    }
    m_transferRunning = running;
    m_downloadButton->setEnabled(!running);
    m_uploadButton->setEnabled(!running);
}

void CDataPage::OnTimer() {
    if (m_transferMode == 1) {
        const qsizetype lines = g_receiveText.ProgressLineCount();
        ShowDownloadProgress(m_gridModel, m_animFrame, lines);
        Q_EMIT TransferStatus(
            TransferStatusText::Download(g_receiveText.Size(), lines, m_transferClock.elapsed()));
    } else {
        const int sent = g_sentLines.load();
        if (sent != kUploadFinished) {
            Q_EMIT TransferStatus(TransferStatusText::Upload(sent, m_transferClock.elapsed()));
        }
        ShowUploadTick();
    }
    if (g_receiveText.HasEndMark()) {
        FinishDownload();
    }
}

void CDataPage::ShowUploadTick() {
    if (m_sendThread.Outcome() == SendThread::Result::FileOpenFailed) {
        // The thread has closed the port already; the progress row keeps its last state.
        m_timer->stop();
        m_sendThread.Join();
        SetTransferRunning(false);
        m_desktop.ShowMessage(QStringLiteral("Open file failed!\n\n%1").arg(g_uploadPath),
                              Desktop::Icon::Exclamation);
        return;
    }
    if (ShowUploadProgress(m_gridModel, m_animFrame, g_sentLines.load())) {
        m_timer->stop();
        m_sendThread.Join();
        SetTransferRunning(false);
    }
}

void CDataPage::FinishDownload() {
    // Stopped first, so no tick comes back here while a message box is open.
    m_timer->stop();
    // The thread leaves its loop on the same end mark; once joined, the copy is complete.
    m_receiveThread.Join();
    const QByteArray received = g_receiveCopy.Bytes();
    FillGridFromText(m_gridModel, received);
    g_receiveText.Clear();
    g_receiveCopy.Clear();
    SetTransferRunning(false);
    AutoSaveDownload(received);
}

void CDataPage::AutoSaveDownload(const QByteArray& received) {
    const QString path = g_savePath.isEmpty()
                             ? RawDownloadFile::TimeStampedPath(SettingsStore::LoadDefaultPath(),
                                                                QDateTime::currentDateTime())
                             : g_savePath;
    const RawDownloadFile::WriteResult result = RawDownloadFile::Write(path, received);
    if (!result.ok) {
        m_gridModel.EditState().MarkEdited();  // the records are nowhere else yet
        m_desktop.ShowMessage(RawFileFailedMessage(path, result), Desktop::Icon::Exclamation);
        return;
    }
    m_gridModel.EditState().MarkSaved();
    m_desktop.ShowMessage(
        QStringLiteral("File save path:\n_______________________________\n\n") + path,
        Desktop::Icon::Information, QStringLiteral("Auto Save OK"));
}
