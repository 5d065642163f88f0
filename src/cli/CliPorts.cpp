#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "settings/PortDetection.h"

namespace Cli {

// vellcomm-cli ports: one tab-separated line per serial port present (device, by-id name,
// description, COM numbers mapped to it; "-" for what is missing). Nothing at all when none is
// present; status 0 either way.
int RunPorts(const Arguments& /*args*/) {
    const QStringList lines = PortListing::CliLines(PortDetection::CurrentLines());
    for (const QString& line : lines) {
        PrintOut(line);
    }
    return kSuccess;
}

}  // namespace Cli
