#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <new>

#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/CliPlan.h"
#include "files/FilePath.h"

namespace Cli {

namespace {

int Run(int& argc, char* argv[]) {
    const Command* command = argc > 1 ? FindCommand(QString::fromLocal8Bit(argv[1])) : nullptr;
    const std::unique_ptr<QCoreApplication> app =
        command != nullptr && command->draws ? MakeDrawingApplication(argc, argv)
                                             : std::make_unique<QCoreApplication>(argc, argv);
    // Not QCoreApplication::arguments(): it turns a file name that is not UTF-8 into U+FFFD.
    // Carried as FilePath carries names, every argument keeps its bytes.
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args.append(FilePath::Carry(argv[i]));
    }
    if (args.isEmpty()) {
        return UsageError(QStringLiteral("no command given"));
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        std::fputs(UsageText(), stdout);
        return kSuccess;
    }
    if (name == QLatin1String("--version")) {
        std::printf("vellcomm-cli %s\n", VELLCOMM_VERSION);
        return kSuccess;
    }
    if (command == nullptr) {
        return UsageError(QStringLiteral("unknown command '%1'").arg(name));
    }
    const Parsed parsed = ParseArguments(*command, args);
    if (parsed.help) {
        std::fputs(UsageText(), stdout);
        return kSuccess;
    }
    if (!parsed.error.isEmpty()) {
        return UsageError(parsed.error);
    }
    return command->run(parsed.arguments);
}

}  // namespace

}  // namespace Cli

int main(int argc, char* argv[]) {
    // A file too big for the memory there is ends with a message, not an abort; files being
    // written are given up whole as the stack unwinds.
    try {
        return Cli::Run(argc, argv);
    } catch (const std::bad_alloc&) {
        Cli::PrintOutOfMemory(argc > 1 ? argv[1] : nullptr);
        return Cli::kFailure;
    }
}
