#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Tells when serial devices come or go: watches the device folders (/dev, /dev/pts and
// /dev/serial/by-id, which exists only while a USB serial device is plugged in) and reports
// once the folders have been quiet for a moment, because udev makes the by-id link a little
// after the device node.
class PortWatcher : public QObject {
    Q_OBJECT

public:
    static QStringList DefaultFolders();

    explicit PortWatcher(QObject* parent = nullptr) : PortWatcher(DefaultFolders(), parent) {}
    PortWatcher(QStringList folders, QObject* parent = nullptr);

Q_SIGNALS:
    void PortsChanged();

private:
    // Watches each folder that exists now and is not watched yet.
    void WatchFolders();

    QStringList m_folders;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
