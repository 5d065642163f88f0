#pragma once

#include <QString>

#include <cstdint>

#include "serial/LineSettings.h"

struct PortError;
struct SerialSettings;

// What a port is opened with: which port (a COM number through the port mapping, or an explicit
// device) and the line parameters in the driver's terms. Shared by the port test, the download
// and upload commands and the CLI, so every opener converts and reports the same way.
struct PortParameters {
    int port = 1;    // COM number: opened through the port mapping, and named in messages
    QString device;  // when set, this device is opened instead (the CLI's --device)
    int baudRate = 1200;
    uint8_t dataBits = 7;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
};

// The stored list positions through the conversions; flow control is stored, never applied.
PortParameters PortParametersFromSettings(const SerialSettings& settings);
// The same from the settings as stored now (defaults when they cannot be read).
PortParameters StoredPortParameters();

// "COM%d doesn't exist or be\nopened by another program!", with the device path in place of
// COM%d when the parameters name a device.
QString PortNotOpenedMessage(const PortParameters& parameters);
// The same message as its first lines, and below it the reason and what to do (PortErrors::
// Explain) when the error has one. Every place that reports a port that did not open uses this.
QString PortNotOpenedMessage(const PortParameters& parameters, const PortError& error);
