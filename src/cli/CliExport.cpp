#include <cstdio>

#include "cli/CliCommands.h"

namespace Cli {

int RunExport(const QStringList& /*args*/) {
    std::fputs("vellcomm-cli: 'export' is not available in this build yet\n", stderr);
    return kFailure;
}

}  // namespace Cli
