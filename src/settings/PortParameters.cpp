#include "settings/PortParameters.h"

#include "serial/PortError.h"
#include "settings/PortDevice.h"
#include "settings/SettingsStore.h"

PortParameters PortParametersFromSettings(const SerialSettings& settings) {
    PortParameters parameters;
    parameters.port = PortNumberFromIndex(settings.port);
    parameters.baudRate = BaudRateFromIndex(settings.baud);
    parameters.dataBits = DataBitsFromIndex(settings.dataBits);
    parameters.parity = ParityFromIndex(settings.parity);
    parameters.stopBits = StopBitsFromIndex(settings.stopBits);
    return parameters;
}

PortParameters StoredPortParameters() {
    return PortParametersFromSettings(SettingsStore::LoadSerialSettings());
}

QString PortNotOpenedMessage(const PortParameters& parameters) {
    return parameters.device.isEmpty() ? PortDevice::NotOpenedMessage(parameters.port)
                                       : PortDevice::NotOpenedMessage(parameters.device);
}

QString PortNotOpenedMessage(const PortParameters& parameters, const PortError& error) {
    const QString reason = PortErrors::Explain(error);
    const QString message = PortNotOpenedMessage(parameters);
    return reason.isEmpty() ? message : message + QStringLiteral("\n\n") + reason;
}
