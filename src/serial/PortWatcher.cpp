/*
 * Watches the device folder, its serial and serial/by-id folders, and the folder of each
 * configured device. PortsChanged is emitted when the sorted set of serial device paths differs
 * from the last one taken. Every directory change restarts a single-shot settle timer; only when
 * it fires are the folders rewatched and the set rebuilt, so a burst of changes costs one scan.
 * m_present holds the last set and is retaken at construction and whenever the configured devices
 * change.
 */
#include "serial/PortWatcher.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

// Each directoryChanged restarts the timer, so the scan waits until the folders have stayed quiet
// this long.
constexpr int kSettleMs = 300;

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// "<prefix><letters><digits>" with `letters` at least `minLetters` long and one digit or more.
bool NamedLike(QStringView name, QStringView prefix, int minLetters) {
    if (!name.startsWith(prefix)) {
        return false;
    }
    qsizetype i = prefix.size();
    const qsizetype lettersFrom = i;
    while (i < name.size() && IsLetter(name[i])) {
        ++i;
    }
    // Fails when too few letters follow the prefix or when nothing follows the letters. So "tty"
    // and "rfcomm" alone are rejected, and "tty1" fails with minLetters 1 because a digit comes
    // right after the prefix.
    if (i - lettersFrom < minLetters || i == name.size()) {
        return false;
    }
    while (i < name.size() && IsDigit(name[i])) {
        ++i;
    }
    // Anything after the digits, as in "ttyUSB0a", rejects the name.
    return i == name.size();
}

}  // namespace

PortWatcher::PortWatcher(QString devFolder, QObject* parent)
    : QObject(parent), m_dev(std::move(devFolder)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
    connect(&m_settle, &QTimer::timeout, this, [this] {
        // A folder that appeared meanwhile (the first USB serial device makes serial/by-id) is
        // watched from now on.
        WatchFolders();
        QStringList present = PresentDevices();
        if (present != m_present) {
            m_present = std::move(present);
            Q_EMIT PortsChanged();
        }
    });
    WatchFolders();
    m_present = PresentDevices();
}

bool PortWatcher::IsSerialName(QStringView name) {
    return NamedLike(name, u"tty", 1) || NamedLike(name, u"rfcomm", 0);
}

void PortWatcher::SetConfiguredDevices(const QStringList& devices) {
    QStringList configured;
    for (const QString& device : devices) {
        if (!device.isEmpty()) {
            // Paths are made absolute so they compare with what PresentDevices appends. Sorting
            // and removing duplicates lets a list that has not changed return early without
            // rewatching.
            configured.append(QFileInfo(device).absoluteFilePath());
        }
    }
    configured.sort();
    configured.removeDuplicates();
    if (configured == m_configured) {
        return;
    }
    m_configured = std::move(configured);
    WatchFolders();
    // What is present now is the new starting point; the owner lists the ports as it sets this.
    m_present = PresentDevices();
}

void PortWatcher::WatchFolders() {
    QStringList wanted{m_dev, m_dev + QStringLiteral("/serial"),
                       m_dev + QStringLiteral("/serial/by-id")};
    // Each configured device adds its parent folder, e.g. /dev/pts for /dev/pts/3, which is how a
    // configured pseudo-terminal's coming and going is seen.
    for (const QString& device : std::as_const(m_configured)) {
        wanted.append(QFileInfo(device).absolutePath());
    }
    const QStringList watched = m_watcher.directories();
    for (const QString& folder : watched) {
        if (!wanted.contains(folder)) {
            m_watcher.removePath(folder);
        }
    }
    for (const QString& folder : std::as_const(wanted)) {
        // Only folders that exist now are added; a later settle pass adds one that appears.
        if (!watched.contains(folder) && QFileInfo(folder).isDir()) {
            m_watcher.addPath(folder);
        }
    }
}

QStringList PortWatcher::PresentDevices() const {
    QStringList present;
    // System is needed to list device nodes, which are not regular files.
    const QStringList names =
        QDir(m_dev).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (IsSerialName(name)) {
            present.append(m_dev + u'/' + name);
        }
    }
    const QString byId = m_dev + QStringLiteral("/serial/by-id");
    for (const QString& name :
         QDir(byId).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        // Every by-id entry counts, whatever its name, so the link that udev makes later also
        // changes the set.
        present.append(byId + u'/' + name);
    }
    for (const QString& device : m_configured) {
        if (QFileInfo::exists(device)) {
            present.append(device);
        }
    }
    // Sorted so the comparison with m_present does not depend on the order of the folder listing.
    present.sort();
    return present;
}
