#pragma once

#include <QWidget>

#include "serial/PortListing.h"
#include "settings/PortDevice.h"

class QLabel;
class QListWidget;
class PortWatcher;

// The serial ports present, beside the port list: one entry per port (device, description,
// manufacturer, serial number, the COM numbers it is mapped to; the by-id name as tool tip),
// a message when no serial port is present, and a fresh listing whenever a device comes or goes.
// Clicking an entry picks it: PortPicked gives the path to store (the by-id name when there is
// one).
class CDetectedPortList : public QWidget {
    Q_OBJECT

public:
    explicit CDetectedPortList(QWidget* parent = nullptr);

    // Lists the ports again and marks the entry of `devicePath` (a mapped path, by-id or not);
    // `entries` are the settings file's port entries as the owner has just read them.
    void Refresh(const QString& devicePath, const PortDevice::Entries& entries);
    const QList<PortLine>& Lines() const { return m_lines; }

    // "No serial port is present. ..."
    static QString NoPortText();

Q_SIGNALS:
    void PortPicked(const QString& path);
    // A device came or went; the owner refreshes with the path it wants marked.
    void PortsChanged();

private:
    void OnItemPicked(int row);

    QListWidget* m_list = nullptr;
    QLabel* m_noPort = nullptr;
    PortWatcher* m_watcher = nullptr;
    QList<PortLine> m_lines;
};
