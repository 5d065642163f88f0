#include <cstdio>

#include "cli/CliCommands.h"

namespace Cli {

int RunImport(const QStringList& /*args*/) {
    std::fputs("vellcomm-cli: 'import' is not available in this build yet\n", stderr);
    return kFailure;
}

}  // namespace Cli
