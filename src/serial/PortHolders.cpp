/*
 * Finds the other processes that hold a device open. It scans each numeric entry under the proc
 * root and follows every link in that entry's fd folder. Each link target is compared with the
 * device's canonical path. Each process with a match becomes a Holder, which carries its pid and,
 * when readable, its comm text. The list is returned sorted by pid.
 */
#include "serial/PortHolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace PortHolders {

QString Holder::Describe() const {
    return command.isEmpty() ? QStringLiteral("pid %1").arg(pid)
                             : QStringLiteral("pid %1 (%2)").arg(pid).arg(command);
}

QList<Holder> Find(const QString& device, const QString& procRoot) {
    // The device is compared by its canonical path, so a by-id link and the node it names match
    // the same fd targets. A path that does not exist yields no holders.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty()) {
        return {};
    }
    QList<Holder> holders;
    const qint64 self = ::getpid();
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        // Entries that are not pids are skipped along with this process.
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || pid == self) {
            continue;  // this process's own descriptors: the one being opened among them
        }
        const QString folder = procRoot + u'/' + entry;
        const QString fdFolder = folder + QStringLiteral("/fd");
        // An fd folder that cannot be read lists nothing, so its process never counts as a holder.
        const QStringList fds = QDir(fdFolder).entryList(QDir::Files | QDir::System);
        const bool holds = std::any_of(fds.begin(), fds.end(), [&](const QString& fd) {
            return QFileInfo(fdFolder + u'/' + fd).symLinkTarget() == target;
        });
        if (!holds) {
            continue;
        }
        Holder holder;
        holder.pid = pid;
        QFile comm(folder + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly)) {
            // Trimming drops the line end that the comm text carries.
            holder.command = QString::fromLocal8Bit(comm.readAll()).trimmed();
        }
        holders << holder;
    }
    std::sort(holders.begin(), holders.end(),
              [](const Holder& a, const Holder& b) { return a.pid < b.pid; });
    return holders;
}

}  // namespace PortHolders
