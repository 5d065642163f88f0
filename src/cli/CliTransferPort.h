#pragma once

#include <QString>

#include <optional>

#include "settings/PortParameters.h"

struct PortError;

// What the commands that open a port share: which port, which line parameters, and the
// interrupt that ends a transfer.
namespace Cli {

class Arguments;

// The stored settings with --port, --device, --baud, --data-bits, --parity and --stop-bits
// applied (those of them the command declares); an error text (usage error) when one is out of
// range or --port and --device are both given.
std::optional<PortParameters> ChoosePort(const Arguments& args, QString* error);

// Prints the system's message for a port that did not open ("COM%d doesn't exist or
// be\nopened by another program!", or the device path in place of COM%d) and below it the
// reason and what to do, to standard error.
void PrintPortNotOpened(const PortParameters& choice, const PortError& error);

// Ctrl+C, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2 and SIGALRM set a flag instead of ending
// the process, so what arrived is kept, the port is closed and its lock file removed.
void CatchInterrupts();
bool Interrupted();

}  // namespace Cli
