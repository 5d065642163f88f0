/*
 * Converts each stored setting index to its port value and judges success by IsOpen afterwards,
 * not by anything OpenPort returns.
 */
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

}  // namespace TransferPort
