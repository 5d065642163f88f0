#include <QCoreApplication>

#include <cstdio>
#include <cstring>

#include "cli/CliCommands.h"

namespace Cli {

const char* UsageText() {
    return "Usage:\n"
           "  vellcomm-cli export --layout N|geojson|landxml|csv [--separator comma|space|tab]\n"
           "                      INPUT -o OUTPUT\n"
           "  vellcomm-cli report da|angle INPUT -o OUTPUT\n"
           "  vellcomm-cli import --layout N INPUT -o OUTPUT\n"
           "  vellcomm-cli download [--port N | --device PATH] [-o FILE] [--timeout SECONDS]\n"
           "                        [--baud B] [--data-bits 7|8] [--parity none|odd|even]\n"
           "                        [--stop-bits 1|1.5|2]\n"
           "  vellcomm-cli upload [--port N | --device PATH] FILE\n"
           "                      [--baud B] [--data-bits 7|8] [--parity none|odd|even]\n"
           "                      [--stop-bits 1|1.5|2]\n"
           "  vellcomm-cli test-port [--port N | --device PATH]\n"
           "  vellcomm-cli ports\n"
           "  vellcomm-cli plan INPUT -o OUTPUT.png|OUTPUT.svg [--size WxH] [--no-labels]\n"
           "  vellcomm-cli --help | --version\n";
}

int UsageError(const QString& message) {
    std::fprintf(stderr, "vellcomm-cli: %s\n%s", message.toLocal8Bit().constData(), UsageText());
    return kUsage;
}

}  // namespace Cli

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "plan") == 0) {
        return Cli::RunPlanProgram(argc, argv);
    }
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        return Cli::UsageError(QStringLiteral("no command given"));
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(Cli::UsageText(), stdout);
        return Cli::kSuccess;
    }
    if (command == QLatin1String("--version")) {
        std::printf("vellcomm-cli %s\n", VELLCOMM_VERSION);
        return Cli::kSuccess;
    }
    if (command == QLatin1String("export")) {
        return Cli::RunExport(args);
    }
    if (command == QLatin1String("report")) {
        return Cli::RunReport(args);
    }
    if (command == QLatin1String("import")) {
        return Cli::RunImport(args);
    }
    if (command == QLatin1String("download")) {
        return Cli::RunDownload(args);
    }
    if (command == QLatin1String("upload")) {
        return Cli::RunUpload(args);
    }
    if (command == QLatin1String("test-port")) {
        return Cli::RunTestPort(args);
    }
    if (command == QLatin1String("ports")) {
        return Cli::RunPorts(args);
    }
    return Cli::UsageError(QStringLiteral("unknown command '%1'").arg(command));
}
