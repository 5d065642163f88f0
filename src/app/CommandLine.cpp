/*
 * Reads the GUI's arguments left to right into one Request: options until a bare "--", then at
 * most one file. Help and unknown options end the scan at once, while version only records itself
 * and reading goes on.
 */
#include "app/CommandLine.h"

namespace CommandLine {

Request Parse(const QStringList& arguments) {
    Request request;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // After "--" every argument, even one starting with '-', is a file candidate.
        if (!optionsEnded && argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (!optionsEnded &&
                   (argument == QStringLiteral("--help") || argument == QStringLiteral("-h"))) {
            return {Request::Action::PrintHelp, {}, {}};
        } else if (!optionsEnded &&
                   (argument == QStringLiteral("--version") || argument == QStringLiteral("-v"))) {
            // No early return: a later unknown option still gives UsageError and a later help
            // still wins, so {"-v", "-x"} yields UsageError.
            request.action = Request::Action::PrintVersion;
        } else if (!optionsEnded && argument.startsWith(u'-') && argument.size() > 1) {
            return {Request::Action::UsageError,
                    {},
                    QStringLiteral("unknown option '%1'").arg(argument)};
        } else if (request.file.isEmpty()) {
            // Only the first file counts: {"a", "b"} keeps a and drops b.
            request.file = argument;
        }
    }
    return request;
}

QString HelpText() {
    return QStringLiteral(
        "Usage: vellcomm [FILE]\n"
        "Data transfer for Vavirura 930/940 total stations: download, upload, coordinate\n"
        "files, DXF and reports.\n"
        "\n"
        "  FILE           a grid file or raw download (.raw .txt .csv .dat) to open\n"
        "  -h, --help     print this help and exit\n"
        "  -v, --version  print the version and exit\n"
        "\n"
        "vellcomm-cli does the same work without a window.\n");
}

QString VersionText() {
    return QStringLiteral("vellcomm %1\n").arg(QStringLiteral(VELLCOMM_VERSION));
}

}  // namespace CommandLine
