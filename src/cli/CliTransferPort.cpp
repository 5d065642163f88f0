/*
 * Serves the commands that open a serial port. ChoosePort starts from the stored parameters and
 * lays the command-line options over them one at a time, stopping at the first bad value with an
 * error text. CatchInterrupts installs one handler for several ending signals, and that handler
 * only sets a flag. The transfer loops poll Interrupted() so they can stop on their own terms.
 */
#include "cli/CliTransferPort.h"

#include <csignal>

#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "serial/PortError.h"
#include "settings/SettingsStore.h"

namespace Cli {

namespace {

// Only the signal handler writes this, and only Interrupted reads it. A volatile sig_atomic_t is
// the type a handler may set.
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
    g_interrupted = 1;
}

// Values are matched as exact strings, so "9600.0" or " 9600" is refused.
const QStringList kBaudRates = {"1200", "2400", "4800", "9600", "19200", "38400", "115200"};
// The index in these lists is cast to the enum, e.g. "odd" at 1 becomes Parity 1, so the order
// must follow the enum's.
const QStringList kParities = {"none", "odd", "even"};
const QStringList kStopBits = {"1", "1.5", "2"};

}  // namespace

std::optional<PortParameters> ChoosePort(const Arguments& args, QString* error) {
    // Said before a port opens, so nobody wonders why the default port was taken.
    const QString problem = SettingsStore::ReadProblem();
    // This is printed once for every command that chooses a port, even when no port option is
    // given.
    if (!problem.isEmpty()) {
        PrintError(QStringLiteral("The settings file cannot be read: %1\nThe default settings "
                                  "are used.")
                       .arg(problem));
    }
    PortParameters choice = StoredPortParameters();

    if (args.IsSet("port") && args.IsSet("device")) {
        *error = QStringLiteral("--port and --device exclude each other");
        return std::nullopt;
    }
    if (args.IsSet("port")) {
        bool ok = false;
        choice.port = args.Value("port").toInt(&ok);
        // toInt refuses "abc" and "3.5", and 0 or a negative number is refused here. No upper
        // limit is checked.
        if (!ok || choice.port < 1) {
            *error = QStringLiteral("--port wants a port number from 1");
            return std::nullopt;
        }
    }
    choice.device = args.Value("device");
    if (args.IsSet("baud")) {
        if (!kBaudRates.contains(args.Value("baud"))) {
            *error = QStringLiteral("--baud wants one of %1").arg(kBaudRates.join(", "));
            return std::nullopt;
        }
        choice.baudRate = args.Value("baud").toInt();
    }
    if (args.IsSet("data-bits")) {
        const QString bits = args.Value("data-bits");
        if (bits != "7" && bits != "8") {
            *error = QStringLiteral("--data-bits wants 7 or 8");
            return std::nullopt;
        }
        choice.dataBits = static_cast<uint8_t>(bits.toInt());
    }
    if (args.IsSet("parity")) {
        const qsizetype parity = kParities.indexOf(args.Value("parity"));
        if (parity < 0) {
            *error = QStringLiteral("--parity wants none, odd or even");
            return std::nullopt;
        }
        choice.parity = static_cast<Parity>(parity);
    }
    if (args.IsSet("stop-bits")) {
        const qsizetype stopBits = kStopBits.indexOf(args.Value("stop-bits"));
        if (stopBits < 0) {
            *error = QStringLiteral("--stop-bits wants 1, 1.5 or 2");
            return std::nullopt;
        }
        choice.stopBits = static_cast<StopBits>(stopBits);
    }
    return choice;
}

void PrintPortNotOpened(const PortParameters& choice, const PortError& error) {
    PrintError(PortNotOpenedMessage(choice, error));
}

void CatchInterrupts() {
    // sa_flags stays 0, so SA_RESTART is off, and a blocking call cut short by one of these
    // signals returns with EINTR.
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Every signal that would end the process otherwise: a closed terminal (SIGHUP), Ctrl+\\,
    // a stray kill -USR1 or an alarm must not lose what arrived or leave the lock file behind.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
        sigaction(signal, &action, nullptr);
    }
}

bool Interrupted() {
    return g_interrupted != 0;
}

}  // namespace Cli
