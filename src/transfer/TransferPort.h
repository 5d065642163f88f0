#pragma once

#include <QString>

class CSerialPort;
struct SerialSettings;

// Opening the transfer port from the stored serial settings, shared by the download and upload
// commands and the CLI.
namespace TransferPort {

// Opens port number position + 1 with the stored baud rate, data bits, parity and stop bits
// (flow control is stored but never applied). True when the port is open afterwards.
bool OpenStored(CSerialPort& port, const SerialSettings& settings);

// "COM%d doesn't exist or be\nopened by another program!" for port number `portNumber`.
QString UnavailableMessage(int portNumber);

}  // namespace TransferPort
