#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QStringView>
#include <QTimer>

// Tells when serial devices come or go. Watches the device folder (/dev) and its serial and
// serial/by-id folders (udev makes the by-id link a little after the device node), and the
// folder of each device the settings name (a stand-in's pseudo-terminal in /dev/pts); not
// /dev/pts otherwise, where terminals and other programs open and close pseudo-terminals all the
// time. A change is looked at once the folders have been quiet for a moment, and reported only
// when the serial devices present differ from before, so the owner rescans the ports only then.
class PortWatcher : public QObject {
    Q_OBJECT

public:
    explicit PortWatcher(QObject* parent = nullptr) : PortWatcher(QStringLiteral("/dev"), parent) {}
    // `devFolder` stands for /dev.
    explicit PortWatcher(QString devFolder, QObject* parent = nullptr);

    // The devices the settings name (mapped paths, by-id or not): one of them coming or going
    // counts, wherever it lies.
    void SetConfiguredDevices(const QStringList& devices);

    // Whether a name in the device folder is a serial device: ttyS0, ttyUSB0, ttyACM0, ttyAMA0,
    // rfcomm0; not a console (tty, tty1), the pseudo-terminal master (ptmx) or anything else.
    static bool IsSerialName(QStringView name);

Q_SIGNALS:
    void PortsChanged();

private:
    // Watches the folders that matter now and exist, and only those.
    void WatchFolders();
    // The serial devices present now, sorted: what a change is compared by.
    QStringList PresentDevices() const;

    QString m_dev;
    QStringList m_configured;
    QStringList m_present;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
