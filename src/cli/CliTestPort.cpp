#include <cstdio>

#include "cli/CliCommands.h"

namespace Cli {

int RunTestPort(const QStringList& /*args*/) {
    std::fputs("vellcomm-cli: 'test-port' is not available in this build yet\n", stderr);
    return kFailure;
}

}  // namespace Cli
