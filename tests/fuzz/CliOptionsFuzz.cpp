// The values of vellcomm-cli's options come from scripts and hands: any text for --timeout,
// --port, --baud, --data-bits, --parity and --stop-bits must give a value in range or an error,
// never a crash or an overflowed duration.
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "cli/CliTransferPort.h"
#include "cli/CliValues.h"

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
    QStringList pieces = text.split(QChar(u'\0'));
    for (const QString& option : kOptions) {
        QCommandLineParser parser;
        Cli::AddPortOptions(parser);
        if (!parser.parse({QStringLiteral("fuzz"), option, text})) {
            continue;
        }
        QString error;
        const std::optional<PortParameters> choice = Cli::ChoosePort(parser, &error);
        if (choice && (choice->port < 1 || choice->dataBits < 7 || choice->dataBits > 8 ||
                       choice->parity > 2 || choice->stopBits > 2)) {
            __builtin_trap();
        }
    }
    QCommandLineParser parser;
    Cli::AddPortOptions(parser);
    if (parser.parse(QStringList{QStringLiteral("fuzz")} + pieces)) {
        QString error;
        (void)Cli::ChoosePort(parser, &error);
    }
    return 0;
}
