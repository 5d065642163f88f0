// The settings file is a text file anyone can edit: any bytes in it, the [Ports] mapping
// included, must read as values or defaults and map ports to a device or to none.
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

#include "settings/PortDevice.h"
#include "settings/PortParameters.h"
#include "settings/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QByteArray path = QFile::encodeName(
        QDir::tempPath() + QStringLiteral("/vellcomm-settings-fuzz-%1.conf").arg(::getpid()));
    static const bool configured = ::setenv("VELLCOMM_CONFIG", path.constData(), 1) == 0;
    if (!configured) {
        return 0;
    }
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return 0;
    }
    file.write(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    file.close();

    const PortParameters parameters = StoredPortParameters();
    if (parameters.port < 1 || parameters.baudRate <= 0) {
        __builtin_trap();
    }
    (void)SettingsStore::LoadDefaultPath();
    (void)SettingsStore::LoadOutputType();
    (void)SettingsStore::LoadInputType();
    for (int port = 0; port <= 9; ++port) {
        (void)PortDevice::DeviceForPort(port, QStringLiteral("/nonexistent"));
        (void)PortDevice::Describe(port, QStringLiteral("/nonexistent"));
    }
    return 0;
}
