#pragma once

class CSerialPort;
struct SerialSettings;

// Opening the transfer port from the stored serial settings, shared by the download and upload
// commands.
namespace TransferPort {

// Opens port number position + 1 with the stored baud rate, data bits, parity and stop bits
// (flow control is stored but never applied). True when the port is open afterwards.
bool OpenStored(CSerialPort& port, const SerialSettings& settings);

}  // namespace TransferPort
