#pragma once

#include <QList>
#include <QString>

// Which other processes have a device open, read from /proc: a program reading a port without a
// lock file (a forgotten `cat`, `screen`, `socat`) takes bytes meant for a download.
namespace PortHolders {

struct Holder {
    qint64 pid = 0;
    QString command;  // /proc/<pid>/comm, empty when unreadable

    // "pid 1234 (cat)", or "pid 1234" without a command.
    QString Describe() const;
};

// Every process other than this one with a descriptor on `device` (links followed), in pid
// order. Processes whose descriptors cannot be read (another user's, without privileges) are
// not seen. `procRoot` is /proc; tests give a made-up tree.
QList<Holder> Find(const QString& device, const QString& procRoot = QStringLiteral("/proc"));

}  // namespace PortHolders
