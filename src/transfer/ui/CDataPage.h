#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <atomic>

#include "grid/GridDocument.h"
#include "grid/GridHistory.h"
#include "grid/GridModel.h"
#include "serial/CSerialPort.h"
#include "transfer/DownloadJob.h"
#include "transfer/RawDownloadFile.h"
#include "transfer/ReceivedText.h"
#include "transfer/UploadJob.h"

class GridView;
class Desktop;
class QAction;
class QGroupBox;
class QPushButton;
class QTimer;

// Tab 0: the record grid and the commands around it. Download, Upload and Close on the right,
// Open, Save and Clear below them, the conversions in the grid's context menu. The page owns
// the grid model that every command works on.
class CDataPage : public QWidget {
    Q_OBJECT

public:
    explicit CDataPage(Desktop& desktop, QWidget* parent = nullptr);
    ~CDataPage() override;

    GridModel& Grid() { return m_gridModel; }
    GridView* GridWidget() const { return m_grid; }
    // Undo and redo of the grid's edits; a download, Open, Clear or an upload empties it.
    GridHistory& History() { return m_history; }
    // The file the grid shows, for the window's title and Save.
    const GridDocument& Document() const { return m_document; }

    // The page's commands for the window's File menu and the grid's menu, with their keys:
    // Ctrl+O, Ctrl+S, Ctrl+Shift+S anywhere in the window, Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y
    // while the page has the focus.
    QAction* OpenAction() const { return m_openAction; }
    QAction* SaveAction() const { return m_saveAction; }
    QAction* SaveAsAction() const { return m_saveAsAction; }
    QAction* UndoAction() const { return m_undoAction; }
    QAction* RedoAction() const { return m_redoAction; }
    // The download in use; its counters may be read from any thread.
    const DownloadJob& Download() const { return m_download; }

    // A download or upload is under way (its worker runs or its end is not yet shown). Download
    // and Upload are refused meanwhile: one port, one transfer.
    bool IsTransferRunning() const { return m_transferRunning; }
    // Bytes received by the current (or last stopped) download, not yet handed over.
    qsizetype ReceivedSize() const { return m_download.ReceivedSize(); }
    // The pauses of the next uploads: the instrument's by default; tests shorten them.
    void SetUploadPauses(UploadPauses pauses) { m_uploadPauses = pauses; }

    // Asks before unsaved grid content is thrown away (Discard / Save... / Cancel); true when
    // the caller may go ahead.
    bool MayDiscardGrid();
    // Closing the window: asks whether to end a running transfer (a download is stopped keeping
    // what arrived), then about unsaved content.
    bool MayClose();
    // Before a command that replaces the grid (Open, Clear, Coor Import, closing the window):
    // a running download is stopped with what arrived kept, as Close does, once the user agrees
    // ("A download is running: stop it and keep what arrived?"). False when the user cancels.
    bool MayEndDownload();
    // The process is told to end (SIGTERM, SIGHUP): a running download is stopped keeping what
    // arrived, an upload is stopped without its end mark; returns what happened (empty when no
    // transfer ran) for the caller to report, as nobody is left to read a message box.
    QString EndTransferForExit(const QString& reason);

Q_SIGNALS:
    // A command wrote `path`: `summary` says what, `opened` whether a program took the file.
    void FileWritten(const QString& summary, const QString& path, bool opened);
    // The running transfer's figures for a status line; an empty text once it has ended.
    void TransferStatus(const QString& text);

public Q_SLOTS:
    // Download (the page's default command: the button, or Enter in the page).
    void OnDownload();
    // Upload.
    void OnUpload();
    // Close (the button, or Escape in the page): ends a running transfer, keeps the grid.
    void OnClose();
    // Clear: ends a running transfer and empties the grid back to its 25 titled rows.
    void OnClear();
    void OpenGridFile();
    // Open without the chooser (the command line, Recent files): asks about unsaved content,
    // then reads `path`. False when the grid was kept.
    bool OpenGridFilePath(const QString& path);
    // Save: back to the document's file; with none, as Save As.
    void SaveGridFile();
    // Save As: asks for the file.
    void SaveGridFileAs();
    // The context menu's commands.
    void ExportCoordinates();
    void ExportDistanceAngle();
    void ExportAngles();
    void ImportCoordinates();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildControls();
    void BuildActions();
    void UpdateUndoActions();
    void ApplyInterfaceTexts();
    // Reads `path` into the grid; on failure the grid is kept and the message shown.
    bool LoadGridFile(const QString& path);
    // Writes the grid to `path` and makes it the document's file.
    bool WriteGridFile(const QString& path);
    // Ends whatever transfer runs: port closed, worker joined, page timer stopped. Used by
    // Close, Clear and the page's destruction.
    void StopTransfer();
    void SetTransferRunning(bool running);
    // Ends a running transfer and empties the grid, asking nothing (Clear after its question,
    // and Open once its file is read).
    void ClearGrid();
    // Hands a written file to its program and tells the window what was written.
    void ReportFileWritten(const QString& summary, const QString& path);

    // The page timer: the progress row of the running transfer, and the end of a download.
    void OnTimer();
    void ShowUploadTick();
    // Acts on the end of a download: the records to the grid and the raw file (whole or
    // partial), or the message for an empty or interrupted one.
    void FinishDownload(DownloadJob::State state);
    // Makes the partial file of a finished download its raw file and says where it went (or why
    // it did not).
    void AutoSaveDownload(const QByteArray& received);
    // A download that ended without its end mark: what arrived stays in its partial file (or a
    // recovery folder) and goes to the grid; returns the message that says how many lines, why,
    // and where they are. Empty when nothing arrived.
    QString KeepPartialDownload(const QByteArray& received, const QString& reason);
    // Stops the running download (CR LF EOT to the instrument) and keeps what arrived; returns
    // KeepPartialDownload's message, or empty when the end was handled otherwise.
    QString StopAndKeepDownload(const QString& reason);
    // Where the records are after a raw file could not be written where it was to go.
    static QString InGridMessage(const RawDownloadFile::SaveResult& result);

    Desktop& m_desktop;
    GridModel m_gridModel;
    GridHistory m_history{m_gridModel};
    GridDocument m_document;
    GridView* m_grid = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QGroupBox* m_comGroup = nullptr;
    QGroupBox* m_fileGroup = nullptr;
    QPushButton* m_downloadButton = nullptr;
    QPushButton* m_uploadButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_openButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_clearButton = nullptr;

    QTimer* m_timer = nullptr;
    // Which progress the timer shows.
    enum class TransferMode { Download, Upload };
    TransferMode m_transferMode = TransferMode::Download;
    // The progress arrow's frame, shared by downloads and uploads and never reset.
    int m_animFrame = 0;
    bool m_transferRunning = false;
    // The file the current download is saved to; empty for a time-stamped name in the default
    // folder.
    QString m_savePath;
    // The page's port, shared by its downloads and uploads, and what the jobs fill in: declared
    // before the jobs, which hold them.
    CSerialPort m_port;
    ReceivedText m_receiveText;
    ReceivedText m_receiveCopy;
    std::atomic<int> m_sentLines{0};
    DownloadJob m_download{m_port, m_receiveText, m_receiveCopy};
    UploadJob m_upload{m_port, m_sentLines};
    UploadPauses m_uploadPauses;
    // Since the running transfer started, for its status line.
    QElapsedTimer m_transferClock;
};
