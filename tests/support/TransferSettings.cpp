/*
 * Each function opens the INI file at the given path and sets one key. QSettings writes the change
 * when the object is destroyed at the end of the function, keeping the other entries.
 */
#include "support/TransferSettings.h"

#include <QSettings>

namespace TransferSettings {

void MapComPort(const QString& settingsPath, int number, const QString& device) {
    QSettings settings(settingsPath, QSettings::IniFormat);
    // Number 1 writes COM1 under the group Ports.
    settings.setValue(QStringLiteral("Ports/COM%1").arg(number), device);
}

void StorePortPosition(const QString& settingsPath, int position) {
    QSettings settings(settingsPath, QSettings::IniFormat);
    // The position is stored as text, so 2 is written as "2".
    settings.setValue(QStringLiteral("ComStatus/Port"), QString::number(position));
}

void StoreDefaultPath(const QString& settingsPath, const QString& folder) {
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setValue(QStringLiteral("OtherSet/Defaultpath"), folder);
}

}  // namespace TransferSettings
