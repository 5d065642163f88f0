#include "serial/PortWatcher.h"

#include <QFileInfo>

#include <utility>

namespace {

constexpr int kSettleMs = 300;

}  // namespace

QStringList PortWatcher::DefaultFolders() {
    return {QStringLiteral("/dev"), QStringLiteral("/dev/pts"),
            QStringLiteral("/dev/serial/by-id")};
}

PortWatcher::PortWatcher(QStringList folders, QObject* parent)
    : QObject(parent), m_folders(std::move(folders)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
    connect(&m_settle, &QTimer::timeout, this, [this] {
        // A folder that appeared meanwhile (the first USB serial device makes by-id) is watched
        // from now on; one that went is dropped by the watcher itself.
        WatchFolders();
        Q_EMIT PortsChanged();
    });
    WatchFolders();
}

void PortWatcher::WatchFolders() {
    const QStringList watched = m_watcher.directories();
    for (const QString& folder : std::as_const(m_folders)) {
        if (!watched.contains(folder) && QFileInfo(folder).isDir()) {
            m_watcher.addPath(folder);
        }
    }
}
