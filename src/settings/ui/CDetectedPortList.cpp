/*
 * Lists the serial ports that PortDetection reports and marks the one the owner has mapped.
 * Refresh rebuilds the rows and tells PortWatcher which devices to watch. The watcher's change
 * signal is passed on as PortsChanged, so the owner refreshes with the path it wants marked. Each
 * row of m_list matches the entry at the same index of m_lines, because Refresh appends one item
 * per line in order. OnItemPicked depends on that match.
 */
#include "settings/ui/CDetectedPortList.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "captions/InterfaceTexts.h"
#include "serial/PortWatcher.h"
#include "settings/PortDetection.h"

CDetectedPortList::CDetectedPortList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("detectedPorts"));
    auto* caption = new QLabel(LookupText(Texts::kDetectedPorts), this);
    caption->setObjectName(QStringLiteral("detectedPortLabel"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("detectedPortList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumWidth(300);
    caption->setBuddy(m_list);
    m_noPort = new QLabel(NoPortText(), this);
    m_noPort->setObjectName(QStringLiteral("noPortLabel"));
    m_noPort->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_noPort);

    // A mouse click and an activation (for example, from the keyboard) both lead to the same pick.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OnItemPicked(m_list->row(item)); });
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OnItemPicked(m_list->row(item)); });
    m_watcher = new PortWatcher(this);
    connect(m_watcher, &PortWatcher::PortsChanged, this, &CDetectedPortList::PortsChanged);
}

QString CDetectedPortList::NoPortText() {
    return LookupText(Texts::kHintNoPort);
}

void CDetectedPortList::Refresh(const QString& devicePath, const PortDevice::Entries& entries) {
    m_lines = PortDetection::CurrentLines(entries);
    // The devices the settings name are watched wherever they are (a stand-in's
    // pseudo-terminal); other pseudo-terminals come and go unwatched.
    QStringList configured;
    for (const PortLine& line : std::as_const(m_lines)) {
        if (!line.comNumbers.isEmpty()) {
            configured.append(line.device);
        }
    }
    // The owner's path is watched even when no listed line names it.
    if (!devicePath.isEmpty()) {
        configured.append(devicePath);
    }
    m_watcher->SetConfiguredDevices(configured);
    const QString real = PortDetection::ResolveDevice(devicePath);
    // Clearing and reselecting here emit no list signals, so rebuilding the rows never looks like
    // a user change.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const PortLine& line : std::as_const(m_lines)) {
        auto* item = new QListWidgetItem(PortListing::DisplayText(line), m_list);
        item->setToolTip(line.byId.isEmpty() ? line.device : line.byId);
        // An absent port stays listed but can be neither clicked nor selected.
        if (!line.present) {
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        }
        // A path matches by device name, by by-id name, or by the device it resolves to. So a
        // stored by-id path marks the row of its present device.
        const bool marked =
            !devicePath.isEmpty() && (devicePath == line.device || devicePath == line.byId ||
                                      (!real.isEmpty() && real == line.device));
        // An absent port is never marked, even when its path matches.
        if (marked && line.present) {
            m_list->setCurrentItem(item);
        }
    }
    m_noPort->setVisible(!PortListing::AnySerialPortPresent(m_lines));
}

void CDetectedPortList::OnItemPicked(int row) {
    // The row guard covers -1 and any row beyond m_lines; rows of absent ports are ignored as
    // well.
    if (row < 0 || row >= m_lines.size() || !m_lines.at(row).present) {
        return;
    }
    Q_EMIT PortPicked(m_lines.at(row).PreferredPath());
}
