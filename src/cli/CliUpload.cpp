#include <cstdio>

#include "cli/CliCommands.h"

namespace Cli {

int RunUpload(const QStringList& /*args*/) {
    std::fputs("vellcomm-cli: 'upload' is not available in this build yet\n", stderr);
    return kFailure;
}

}  // namespace Cli
