#include "cli/CliTransferPort.h"

#include <QCommandLineParser>

#include <unistd.h>
#include <csignal>
#include <cstdio>

#include "serial/PortError.h"

namespace Cli {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
bool g_progressShown = false;

void OnInterrupt(int) {
    g_interrupted = 1;
}

const QStringList kBaudRates = {"1200", "2400", "4800", "9600", "19200", "38400", "115200"};
const QStringList kParities = {"none", "odd", "even"};
const QStringList kStopBits = {"1", "1.5", "2"};

}  // namespace

void AddPortOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {"port", "Port number N (COM N).", "N"},
        {"device", "Serial device path.", "PATH"},
        {"baud", "Baud rate.", "B"},
        {"data-bits", "Data bits: 7 or 8.", "BITS"},
        {"parity", "Parity: none, odd or even.", "PARITY"},
        {"stop-bits", "Stop bits: 1, 1.5 or 2.", "BITS"},
    });
}

std::optional<PortParameters> ChoosePort(const QCommandLineParser& parser, QString* error) {
    PortParameters choice = StoredPortParameters();

    if (parser.isSet("port") && parser.isSet("device")) {
        *error = QStringLiteral("--port and --device exclude each other");
        return std::nullopt;
    }
    if (parser.isSet("port")) {
        bool ok = false;
        choice.port = parser.value("port").toInt(&ok);
        if (!ok || choice.port < 1) {
            *error = QStringLiteral("--port wants a port number from 1");
            return std::nullopt;
        }
    }
    choice.device = parser.value("device");
    if (parser.isSet("baud")) {
        if (!kBaudRates.contains(parser.value("baud"))) {
            *error = QStringLiteral("--baud wants one of %1").arg(kBaudRates.join(", "));
            return std::nullopt;
        }
        choice.baudRate = parser.value("baud").toInt();
    }
    if (parser.isSet("data-bits")) {
        const QString bits = parser.value("data-bits");
        if (bits != "7" && bits != "8") {
            *error = QStringLiteral("--data-bits wants 7 or 8");
            return std::nullopt;
        }
        choice.dataBits = static_cast<uint8_t>(bits.toInt());
    }
    if (parser.isSet("parity")) {
        const qsizetype parity = kParities.indexOf(parser.value("parity"));
        if (parity < 0) {
            *error = QStringLiteral("--parity wants none, odd or even");
            return std::nullopt;
        }
        choice.parity = static_cast<uint8_t>(parity);
    }
    if (parser.isSet("stop-bits")) {
        const qsizetype stopBits = kStopBits.indexOf(parser.value("stop-bits"));
        if (stopBits < 0) {
            *error = QStringLiteral("--stop-bits wants 1, 1.5 or 2");
            return std::nullopt;
        }
        choice.stopBits = static_cast<uint8_t>(stopBits);
    }
    return choice;
}

void PrintPortNotOpened(const PortParameters& choice, const PortError& error) {
    PrintError(PortNotOpenedMessage(choice, error));
}

void CatchInterrupts() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Interrupted() {
    return g_interrupted != 0;
}

void ShowProgress(const QString& text) {
    if (!isatty(STDERR_FILENO)) {
        return;
    }
    std::fprintf(stderr, "\r%-40s", text.toLocal8Bit().constData());
    std::fflush(stderr);
    g_progressShown = true;
}

void EndProgress() {
    if (g_progressShown) {
        std::fputc('\n', stderr);
        g_progressShown = false;
    }
}

void PrintError(const QString& text) {
    EndProgress();
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace Cli
