#pragma once

#include <QString>

// A UUCP lock file, the mark other Linux serial programs leave on a port they use:
// `<folder>/LCK..<device path under /dev, '/' as '_'>` holding the owner's pid as text.
//
// Acquire honours a lock whose owner is alive (refuses, naming the pid and its command), removes
// a stale or garbled one, and writes ours; Release removes ours (only a lock this object wrote).
// A lock folder that is missing or not writable, or a lock that cannot be read, is not an error:
// the port then opens without a lock file, guarded by its own exclusivity alone. A lock held by
// this very process (another port object of ours) is left to that exclusivity as well.
class UucpLock {
public:
    explicit UucpLock(QString folder = QStringLiteral("/var/lock"));
    ~UucpLock();
    UucpLock(const UucpLock&) = delete;
    UucpLock& operator=(const UucpLock&) = delete;

    // "LCK..ttyUSB0" for /dev/ttyUSB0, "LCK..pts_3" for /dev/pts/3; a path outside /dev keeps
    // its whole path ("LCK..tmp_tty").
    static QString FileName(const QString& devicePath);

    // False when a live program other than this one holds the device (see Refusal()). A device
    // reached through a link (/dev/serial/by-id/...) is locked under its real name.
    bool Acquire(const QString& devicePath);
    void Release();

    // Whether this object wrote the lock file it holds now.
    bool Holds() const { return !m_written.isEmpty(); }
    // After a refused Acquire: "In use by process 1234 (minicom): /var/lock/LCK..ttyUSB0".
    QString Refusal() const { return m_refusal; }

    // The owner's pid a lock file's bytes name: ten-column ASCII (the usual form) or a binary
    // int (the oldest form); 0 when they are neither.
    static qint64 OwnerPid(const QByteArray& bytes);

    // The command of a running process: /proc/<pid>/comm, else the first word of its command
    // line; empty when neither can be read.
    static QString ProcessCommand(qint64 pid);

private:
    QString m_folder;
    QString m_written;  // path of the lock file this object wrote
    QString m_refusal;
};
