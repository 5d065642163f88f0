#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/ConsoleDesktop.h"
#include "settings/PortTest.h"

namespace Cli {

// vellcomm-cli test-port [--port N | --device PATH]: the port test with the stored serial
// parameters; "OK" on standard output and status 0 on ACK, otherwise the failure text on
// standard error and status 1.
int RunTestPort(const QStringList& args) {
    PortParameters request = StoredPortParameters();
    bool havePort = false;
    bool haveDevice = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--port") && i + 1 < args.size()) {
            bool ok = false;
            request.port = args.at(++i).toInt(&ok);
            if (!ok || request.port < 1) {
                return UsageError(QStringLiteral("--port needs a port number of 1 or more"));
            }
            havePort = true;
        } else if (arg == QLatin1String("--device") && i + 1 < args.size()) {
            request.device = args.at(++i);
            haveDevice = !request.device.isEmpty();
            if (!haveDevice) {
                return UsageError(QStringLiteral("--device needs a path"));
            }
        } else {
            return UsageError(QStringLiteral("test-port: unexpected argument '%1'").arg(arg));
        }
    }
    if (havePort && haveDevice) {
        return UsageError(QStringLiteral("test-port: give --port or --device, not both"));
    }

    PortError error;
    const PortTestResult result = ProbePort(request, nullptr, &error);
    if (result == PortTestResult::Ok) {
        std::puts("OK");
        return kSuccess;
    }
    ConsoleDesktop desktop;
    desktop.ShowMessage(PortTestFailureText(result, request, error), Desktop::Icon::Exclamation);
    return kFailure;
}

}  // namespace Cli
