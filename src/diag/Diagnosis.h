#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "diag/Finding.h"
#include "settings/SettingsStore.h"

class SystemView;

// The serial link diagnosis: why a download may not work, one finding per check with its fix.
// It reads the system through SystemView and the settings file through the settings store, and
// changes nothing.
namespace Diagnosis {

struct Request {
    int com = 1;     // the COM number, looked up through the port mapping
    QString device;  // when set, this device instead (vellcomm-cli's --device)
    SerialSettings settings;
    // Where downloads are kept (the default folder, the recovery folder): the newest raw or
    // partial file among them is the last download.
    QStringList downloadFolders;
};

// The stored port and line settings, and the stored default folder plus `moreFolders`.
Request StoredRequest(const QStringList& moreFolders);

struct Result {
    QString device;        // the machine path looked at, empty when the COM number maps to none
    QString lastDownload;  // the newest raw or partial file, empty when none
    QList<Finding> findings;
};

Result Run(const SystemView& system, const Request& request);

// The newest raw download and the newest partial one (a name ending ".partial" or
// "-partial.raw") in the folders; empty where there is none.
struct LastFiles {
    QString raw;
    QString partial;
};
LastFiles LastDownloads(const QStringList& folders);
// The newer of the two: the last download, whole or not.
QString LastDownload(const QStringList& folders);

// "COM1, 9600 baud, 8 data bits, parity NONE, 1 stop bit, flow control NONE"
QString SettingsText(int com, const SerialSettings& settings);

}  // namespace Diagnosis
