#pragma once

#include <QString>

// Entries of the settings file (VELLCOMM_CONFIG) that the transfer tests need.
namespace TransferSettings {

// [Ports] COM<number>=<device>: port number `number` opens `device`.
void MapComPort(const QString& settingsPath, int number, const QString& device);
// [ComStatus] Port=<position>: the stored port.
void StorePortPosition(const QString& settingsPath, int position);
// [OtherSet] Defaultpath=<folder>: where time-stamped downloads go.
void StoreDefaultPath(const QString& settingsPath, const QString& folder);

}  // namespace TransferSettings
