#include <cstdio>

#include "cli/CliCommands.h"

namespace Cli {

int RunDownload(const QStringList& /*args*/) {
    std::fputs("vellcomm-cli: 'download' is not available in this build yet\n", stderr);
    return kFailure;
}

}  // namespace Cli
