// The data page's transfer commands: Download, Upload, the page timer that shows their progress
// and finishes a download, and the stopping of a running transfer. The jobs do the port work.
#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include "captions/InterfaceTexts.h"
#include "diag/ReceivedBytes.h"
#include "files/FileResult.h"
#include "grid/GridLayout.h"
#include "platform/Desktop.h"
#include "settings/PortParameters.h"
#include "settings/RecentFiles.h"
#include "settings/SettingsStore.h"
#include "transfer/DownloadGrid.h"
#include "transfer/RawDownloadFile.h"
#include "transfer/TransferMessages.h"
#include "transfer/TransferProgress.h"
#include "transfer/TransferState.h"
#include "transfer/TransferStatusText.h"
#include "transfer/UploadJob.h"
#include "transfer/ui/CDataPage.h"
#include "transfer/ui/CDownloadDlg.h"
#include "transfer/ui/CUploadDlg.h"

namespace {

constexpr int kDownloadTickMs = 300;
constexpr int kUploadTickMs = 400;

}  // namespace

void CDataPage::OnDownload() {
    if (m_transferRunning || !MayDiscardGrid()) {
        return;
    }
    CDownloadDlg dialog(m_desktop, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const PortParameters port = StoredPortParameters();
    m_savePath = QDir::isAbsolutePath(dialog.m_savePath) ? dialog.m_savePath : QString();
    // What arrives goes to the partial file at once, so a crash or a logout loses nothing.
    if (!m_download.Start(port,
                          DownloadSpool::Target{m_savePath, SettingsStore::LoadDefaultPath()})) {
        m_desktop.ShowMessage(PortNotOpenedMessage(port, m_download.LastError()),
                              Desktop::Icon::Exclamation);
        return;
    }
    GridLayout::ClearAndReset(m_gridModel);
    m_document.SetPath(QString());  // until the raw file is written
    m_timer->start(kDownloadTickMs);
    m_transferMode = TransferMode::Download;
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
    if (!m_upload.Start(port, dialog.m_uploadFile, m_uploadPauses)) {
        m_desktop.ShowMessage(PortNotOpenedMessage(port, m_upload.LastError()),
                              Desktop::Icon::Exclamation);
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
    m_document.SetPath(QString());
    m_transferMode = TransferMode::Upload;
    m_timer->start(kUploadTickMs);
    m_download.ClearProgressText();
    SetTransferRunning(true);
}

void CDataPage::StopTransfer() {
    m_timer->stop();
    m_download.Stop();
    m_upload.Stop();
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
    if (m_transferMode == TransferMode::Download) {
        const DownloadJob::State state = m_download.Poll();
        ShowDownloadProgress(m_gridModel, m_animFrame, m_download.ProgressLineCount());
        // The status line counts as the messages and the raw file do: every line ended.
        Q_EMIT TransferStatus(TransferStatusText::Download(
            m_download.ReceivedSize(), m_download.LineCount(), m_transferClock.elapsed()));
        if (state != DownloadJob::State::Receiving && state != DownloadJob::State::Idle) {
            FinishDownload(state);
        }
    } else {
        const int sent = m_upload.ProgressCount();
        if (sent != kUploadFinished) {
            Q_EMIT TransferStatus(TransferStatusText::Upload(sent, m_transferClock.elapsed()));
        }
        ShowUploadTick();
    }
}

void CDataPage::ShowUploadTick() {
    const UploadJob::State state = m_upload.Poll();
    if (state == UploadJob::State::FileOpenFailed) {
        // The thread has closed the port already; the progress row keeps its last state.
        m_timer->stop();
        SetTransferRunning(false);
        m_desktop.ShowMessage(FileMessages::Detailed(FileResult::OpenFailed(m_upload.Path())),
                              Desktop::Icon::Exclamation);
        return;
    }
    if (state == UploadJob::State::WriteFailed) {
        m_timer->stop();
        SetTransferRunning(false);
        ShowStoppedProgress(m_gridModel);
        m_desktop.ShowMessage(TransferMessages::UploadWriteFailed(
                                  m_upload.LinesSent(), PortErrors::Explain(m_upload.LastError()),
                                  TransferMessages::Layout::MessageBox),
                              Desktop::Icon::Exclamation);
        return;
    }
    if (ShowUploadProgress(m_gridModel, m_animFrame, m_upload.ProgressCount())) {
        m_timer->stop();
        m_upload.WaitForEnd(std::chrono::milliseconds(1000));
        SetTransferRunning(false);
    }
}

void CDataPage::FinishDownload(DownloadJob::State state) {
    // Stopped first, so no tick comes back here while a message box is open.
    m_timer->stop();
    m_download.WaitForEnd(std::chrono::milliseconds(1000));
    const QByteArray received = m_download.Received();
    m_download.Clear();
    SetTransferRunning(false);
    switch (state) {
        case DownloadJob::State::Finished:
            FillGridFromText(m_gridModel, received);
            AutoSaveDownload(received);
            return;
        case DownloadJob::State::Empty:
            m_download.Spool().Discard();
            GridLayout::ClearAndReset(m_gridModel);
            m_desktop.ShowMessage(TransferMessages::NoRecords(), Desktop::Icon::Exclamation);
            return;
        case DownloadJob::State::HungUp:
            if (received.isEmpty()) {
                m_download.Spool().Discard();
                ShowStoppedProgress(m_gridModel);
                m_desktop.ShowMessage(
                    TransferMessages::NothingArrived(PortErrors::Explain(m_download.LastError()),
                                                     TransferMessages::Layout::MessageBox),
                    Desktop::Icon::Exclamation);
                return;
            }
            m_desktop.ShowMessage(
                KeepPartialDownload(received, PortErrors::Explain(m_download.LastError())),
                Desktop::Icon::Exclamation);
            return;
        default:
            return;
    }
}

void CDataPage::AutoSaveDownload(const QByteArray& received) {
    // The partial file written as the bytes came becomes the raw file.
    const RawDownloadFile::SaveResult result = m_download.Spool().SaveFinished(received);
    if (!result.written.Ok()) {
        m_gridModel.EditState().MarkEdited();  // the records may be nowhere else yet
        m_desktop.ShowMessage(
            RawDownloadFile::SaveFailedMessage(result) + u'\n' + InGridMessage(result),
            Desktop::Icon::Exclamation);
        return;
    }
    m_gridModel.EditState().MarkSaved();
    m_document.SetPath(result.written.path);  // the grid is that file now: Save writes back to it
    RecentFiles::Add(result.written.path);
    const QString garbled = ReceivedBytes::GarbledNote(received);
    m_desktop.ShowMessage(QStringLiteral("File save path:\n_______________________________\n\n") +
                              result.written.path +
                              (garbled.isEmpty() ? QString() : QStringLiteral("\n\n") + garbled),
                          Desktop::Icon::Information, QStringLiteral("Auto Save OK"));
}

QString CDataPage::InGridMessage(const RawDownloadFile::SaveResult& result) {
    if (result.Kept()) {
        return QStringLiteral("\nThe received records are in the grid: Save keeps them.");
    }
    return QStringLiteral(
        "\nThe received records are in the grid only: free some disk space, then Save them.");
}

QString CDataPage::KeepPartialDownload(const QByteArray& received, const QString& reason) {
    const RawDownloadFile::SaveResult result = m_download.Spool().SavePartial(received);
    if (received.isEmpty()) {
        return {};
    }
    FillGridFromText(m_gridModel, received);
    if (result.written.Ok()) {
        m_gridModel.EditState().MarkSaved();
    } else {
        m_gridModel.EditState().MarkEdited();
    }
    return TransferMessages::PartialDownload(
        received, reason, result, result.written.Ok() ? QString() : InGridMessage(result),
        TransferMessages::Layout::MessageBox);
}

QString CDataPage::StopAndKeepDownload(const QString& reason) {
    // CR LF EOT tells the instrument it is over, sent with a short bound so the window never
    // waits on a held line.
    m_timer->stop();
    m_download.Stop(true);
    StopTransfer();
    const DownloadJob::State state = m_download.Poll();
    if (state == DownloadJob::State::Finished || state == DownloadJob::State::Empty ||
        state == DownloadJob::State::HungUp) {
        FinishDownload(state);  // it ended just before the stop: handled as it ended
        return {};
    }
    const QByteArray received = m_download.Received();
    m_download.Clear();
    QString message = KeepPartialDownload(received, reason);
    if (message.isEmpty()) {
        ShowStoppedProgress(m_gridModel);
    }
    return message;
}

QString CDataPage::EndTransferForExit(const QString& reason) {
    if (m_download.IsRunning()) {
        return StopAndKeepDownload(reason);
    }
    if (m_upload.IsRunning()) {
        m_timer->stop();
        StopTransfer();
        return StoppedUploadMessage(m_upload.LinesSent());
    }
    return {};
}

bool CDataPage::MayEndDownload() {
    if (!m_download.IsRunning()) {
        return true;
    }
    const int answer =
        m_desktop.Ask(LookupText(Texts::kMessageDownloadRunning),
                      {LookupText(Texts::kMessageStopAndKeep), LookupText(Texts::kMessageCancel)},
                      Desktop::Icon::Exclamation);
    if (answer != 0) {
        return false;
    }
    OnClose();
    return true;
}
