/*
 * Builds PortParameters from the stored SerialSettings by passing each stored list index through
 * its conversion, and composes the not-opened message, adding PortErrors::Explain's reason below
 * it when there is one.
 */
#include "settings/PortParameters.h"

#include "serial/PortError.h"
#include "settings/PortDevice.h"
#include "settings/SettingsStore.h"

PortParameters PortParametersFromSettings(const SerialSettings& settings) {
    PortParameters parameters;
    // device stays empty here, so messages for these parameters name the COM number.
    parameters.port = PortNumberFromIndex(settings.portIndex);
    parameters.baudRate = BaudRateFromIndex(settings.baudIndex);
    parameters.dataBits = DataBitsFromIndex(settings.dataBitsIndex);
    parameters.parity = ParityFromIndex(settings.parityIndex);
    parameters.stopBits = StopBitsFromIndex(settings.stopBitsIndex);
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
    // A blank line separates the message from the reason.
    return reason.isEmpty() ? message : message + QStringLiteral("\n\n") + reason;
}
