// The command line of vellcomm-cli comes from scripts and hands: any words must parse into
// values or a usage error, and any text for --timeout, --port, --baud, --data-bits, --parity and
// --stop-bits must give a value in range or an error, never a crash or an overflowed duration.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "cli/CliOptions.h"
#include "cli/CliTransferPort.h"
#include "cli/CliValues.h"

namespace {

const Cli::Command& PortCommand() {
    static const Cli::Command command{"fuzz",
                                      {Cli::kPortOption,
                                       Cli::kDeviceOption,
                                       Cli::kBaudOption,
                                       Cli::kDataBitsOption,
                                       Cli::kParityOption,
                                       Cli::kStopBitsOption,
                                       Cli::kOutputOption,
                                       {"no-labels"}},
                                      0,
                                      2,
                                      "fuzz: %1"};
    return command;
}

void Choose(const Cli::Parsed& parsed) {
    if (parsed.help || !parsed.error.isEmpty()) {
        return;
    }
    QString error;
    const std::optional<PortParameters> choice = Cli::ChoosePort(parsed.arguments, &error);
    if (choice && (choice->port < 1 || choice->dataBits < 7 || choice->dataBits > 8 ||
                   choice->parity > 2 || choice->stopBits > 2)) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto timeout = Cli::ParseTimeout(text)) {
        if (timeout->count() <= 0 || timeout->count() > Cli::kMaxTimeoutSeconds * 1000 + 1) {
            __builtin_trap();
        }
    }
    // The same text as each option's value, and the NUL-separated pieces as a whole command line.
    static const QStringList kOptions = {"--port",      "--device", "--baud",
                                         "--data-bits", "--parity", "--stop-bits"};
    for (const QString& option : kOptions) {
        Choose(Cli::ParseArguments(PortCommand(), {option, text}));
    }
    Choose(Cli::ParseArguments(PortCommand(), text.split(QChar(u'\0'))));
    return 0;
}
