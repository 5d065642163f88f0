#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "settings/PortParameters.h"

class CSerialPort;
class QCommandLineParser;
struct PortError;

// What download and upload share on the command line: which port, which line parameters, and
// the interrupt that ends a transfer.
namespace Cli {

// Adds --port, --device, --baud, --data-bits, --parity and --stop-bits.
void AddPortOptions(QCommandLineParser& parser);

// The stored settings with the options applied; an error text (usage error) when an option is
// out of range or --port and --device are both given.
std::optional<PortParameters> ChoosePort(const QCommandLineParser& parser, QString* error);

// Prints the system's message for a port that did not open ("COM%d doesn't exist or
// be\nopened by another program!", or the device path in place of COM%d) and below it the
// reason and what to do, to standard error.
void PrintPortNotOpened(const PortParameters& choice, const PortError& error);

// Ctrl+C and SIGTERM set a flag instead of ending the process, so the port gets closed.
void CatchInterrupts();
bool Interrupted();

// Writes `text` over the current line of standard error, only when it is a terminal.
void ShowProgress(const QString& text);
// Ends the progress line, if one was shown.
void EndProgress();

// Prints an error (the system's own text where it has one) to standard error.
void PrintError(const QString& text);

}  // namespace Cli
