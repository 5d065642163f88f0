#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/CliTransferPort.h"
#include "transfer/PortProbe.h"

namespace Cli {

// vellcomm-cli test-port [--port N | --device PATH]: the port test with the stored serial
// parameters; "OK" on standard output and status 0 on ACK, otherwise the failure text on
// standard error and status 1.
int RunTestPort(const Arguments& args) {
    QString usageError;
    const std::optional<PortParameters> request = ChoosePort(args, &usageError);
    if (!request) {
        return UsageError(usageError);
    }
    PortError error;
    const PortTestResult result = ProbePort(*request, nullptr, &error);
    if (result == PortTestResult::Ok) {
        std::puts("OK");
        return kSuccess;
    }
    PrintError(PortTestFailureText(result, *request, error));
    return kFailure;
}

}  // namespace Cli
