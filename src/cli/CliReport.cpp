#include <cstdio>

#include "cli/CliCommands.h"

namespace Cli {

int RunReport(const QStringList& /*args*/) {
    std::fputs("vellcomm-cli: 'report' is not available in this build yet\n", stderr);
    return kFailure;
}

}  // namespace Cli
