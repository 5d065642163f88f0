#include "transfer/TransferPort.h"

#include "serial/CSerialPort.h"
#include "settings/SettingsStore.h"

namespace TransferPort {

bool OpenStored(CSerialPort& port, const SerialSettings& settings) {
    port.OpenPort(PortNumberFromIndex(settings.port), BaudRateFromIndex(settings.baud),
                  DataBitsFromIndex(settings.dataBits), ParityFromIndex(settings.parity),
                  StopBitsFromIndex(settings.stopBits));
    return port.IsOpen();
}

QString UnavailableMessage(int portNumber) {
    return QStringLiteral("COM%1 doesn't exist or be\nopened by another program!").arg(portNumber);
}

}  // namespace TransferPort
