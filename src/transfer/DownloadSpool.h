#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <thread>

#include "files/FileResult.h"
#include "transfer/RawDownloadFile.h"
#include "transfer/ThreadEvent.h"

class ReceivedText;

// The received bytes of a running download on disk as they come: a writer thread takes what
// the received text has gained every kWritePeriod, appends it in the raw file's form to the
// partial file (created with the first byte, never replacing one that exists), and syncs it to
// the disk every kSyncPeriod. A crash, a kill or a power cut then loses at most the last moments
// of a transmission; at the end mark the partial file is renamed to the raw file's name.
//
// When the partial file cannot be created where the download goes, it is created in the first
// recovery folder that takes it; when a write fails midway (a full disk), the writer stops and
// the whole text, still in memory, is written again at the end (Save*).
//
// Owner: the download job. Start, then Finish (joins the writer) before any Save or Discard.
class DownloadSpool {
public:
    struct Target {
        QString chosenPath;  // the raw file the user chose (absolute), or empty
        QString folder;      // where time-stamped names go (empty: the home folder)
    };

    static constexpr std::chrono::milliseconds kWritePeriod{100};
    static constexpr std::chrono::milliseconds kSyncPeriod{2000};

    DownloadSpool() = default;
    ~DownloadSpool();
    DownloadSpool(const DownloadSpool&) = delete;
    DownloadSpool& operator=(const DownloadSpool&) = delete;

    // Starts the writer on `received` (read from any thread under its own lock).
    void Start(const ReceivedText& received, const Target& target);
    // Writes and syncs what is left, then stops and joins the writer. Harmless when not started.
    void Finish();

    // The partial file made so far (empty when none); valid after Finish.
    QString PartialPath() const { return m_path; }

    // The download ended with its end mark: the partial file becomes the chosen file (replacing
    // it, with its mode) or a new time-stamped file in the folder. When that cannot be, the
    // bytes are written there again or, failing that, into a recovery folder.
    RawDownloadFile::SaveResult SaveFinished(QByteArrayView received);
    // The download ended without its end mark: the partial file is the result; when it could
    // not take every byte, they are written again (or into a recovery folder).
    RawDownloadFile::SaveResult SavePartial(QByteArrayView received);
    // Nothing is to be kept (nothing came, or only the end mark): the partial file goes.
    void Discard();

private:
    void Run();
    // Appends what the text gained since the last call; syncs when `sync`. Writer thread.
    void Flush(bool sync);
    bool Create();
    void Fail(int code);
    // The partial file holds every byte received.
    bool Whole() const { return !m_path.isEmpty() && !m_failed; }

    const ReceivedText* m_received = nullptr;
    Target m_target;
    std::thread m_thread;
    ThreadEvent m_stop;

    // The writer's state: the owner reads it only after Finish has joined the writer.
    int m_fd = -1;
    QString m_path;
    // Where the partial file was to go, when it had to go to a recovery folder instead.
    FileResult m_wanted;
    qsizetype m_taken = 0;
    RawDownloadFile::FileBytesWriter m_writer;
    bool m_failed = false;
    FileResult m_failure;
};
