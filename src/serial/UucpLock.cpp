#include "serial/UucpLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// The owner's pid from a lock file: ten-column ASCII (the usual form) or a binary int (the
// oldest form); 0 when the bytes are neither.
qint64 ParsePid(const QByteArray& bytes) {
    // A binary pid holds a NUL byte, and the number parser would stop there: "12\0\0" is the
    // binary 12849, not 12.
    bool ok = false;
    const qint64 pid = bytes.contains('\0') ? 0 : bytes.trimmed().toLongLong(&ok);
    if (ok) {
        return pid > 0 ? pid : 0;
    }
    if (bytes.size() == static_cast<qsizetype>(sizeof(int))) {
        int binary = 0;
        memcpy(&binary, bytes.constData(), sizeof binary);
        return binary > 0 ? binary : 0;
    }
    return 0;
}

bool IsAlive(qint64 pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

enum class Written { Yes, Exists, Cannot };

// Creates the lock file with our pid.
Written WriteOwnLock(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return errno == EEXIST ? Written::Exists : Written::Cannot;
    }
    const QByteArray text =
        QByteArray::number(static_cast<qint64>(::getpid())).rightJustified(10) + '\n';
    const bool written =
        ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
    ::close(fd);
    if (!written) {
        ::unlink(name.constData());
    }
    return written ? Written::Yes : Written::Cannot;
}

}  // namespace

UucpLock::UucpLock(QString folder) : m_folder(std::move(folder)) {}

UucpLock::~UucpLock() {
    Release();
}

QString UucpLock::FileName(const QString& devicePath) {
    QString name = devicePath;
    if (name.startsWith(QLatin1String("/dev/"))) {
        name.remove(0, 5);
    }
    while (name.startsWith(u'/')) {
        name.remove(0, 1);
    }
    name.replace(u'/', u'_');
    return QStringLiteral("LCK..") + name;
}

bool UucpLock::Acquire(const QString& devicePath) {
    Release();
    m_refusal.clear();
    const QString real = QFileInfo(devicePath).canonicalFilePath();
    const QString path = m_folder + u'/' + FileName(real.isEmpty() ? devicePath : real);
    const QByteArray localPath = QFile::encodeName(path);

    // Twice at most: a stale lock removed, or another program's lock gone between our look and
    // our write, gives one more try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Written written = WriteOwnLock(path);
        if (written == Written::Yes) {
            m_written = path;
            return true;
        }
        if (written == Written::Cannot) {
            return true;  // no folder, or not writable: go on without a lock file
        }
        QFile existing(path);
        if (!existing.open(QIODevice::ReadOnly)) {
            return true;  // a lock we cannot read we cannot judge either
        }
        const qint64 pid = ParsePid(existing.read(64));
        existing.close();
        if (pid == ::getpid()) {
            return true;  // one of our own ports: its exclusivity decides
        }
        if (pid > 0 && IsAlive(pid)) {
            const QString command = ProcessCommand(pid);
            m_refusal =
                QStringLiteral("In use by process %1%2: %3")
                    .arg(pid)
                    .arg(command.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(command))
                    .arg(path);
            return false;
        }
        // Stale (owner gone) or garbled: nobody holds it.
        if (::unlink(localPath.constData()) != 0 && errno != ENOENT) {
            return true;
        }
    }
    return true;
}

void UucpLock::Release() {
    if (m_written.isEmpty()) {
        return;
    }
    // Only while it still holds our pid: a lock another program wrote after ours vanished stays.
    QFile file(m_written);
    if (file.open(QIODevice::ReadOnly) && ParsePid(file.read(64)) == ::getpid()) {
        file.close();
        QFile::remove(m_written);
    }
    m_written.clear();
}

qint64 UucpLock::OwnerPid(const QByteArray& bytes) {
    return ParsePid(bytes);
}

QString UucpLock::ProcessCommand(qint64 pid) {
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    QFile comm(proc + QStringLiteral("comm"));
    if (comm.open(QIODevice::ReadOnly)) {
        QString name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        if (!name.isEmpty()) {
            return name;
        }
    }
    QFile cmdline(proc + QStringLiteral("cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray first = cmdline.readAll().split('\0').value(0);
        return QFileInfo(QString::fromLocal8Bit(first)).fileName();
    }
    return {};
}
