#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "diag/Diagnosis.h"
#include "diag/SupportBundle.h"
#include "diag/SystemView.h"
#include "transfer/RawDownloadFile.h"

namespace Cli {

// vellcomm-cli doctor [--port N | --device PATH] [--bundle FILE.tar.gz]: the link diagnosis, one
// finding per line with its fix, on standard output; status 1 when a finding is a problem (or
// the bundle could not be written), else 0. It changes nothing on the system.
int RunDoctor(const Arguments& args) {
    if (args.IsSet("port") && args.IsSet("device")) {
        return UsageError(QStringLiteral("--port and --device exclude each other"));
    }
    Diagnosis::Request request = Diagnosis::StoredRequest({RawDownloadFile::RecoveryFolder()});
    if (args.IsSet("port")) {
        bool ok = false;
        request.com = args.Value("port").toInt(&ok);
        if (!ok || request.com < 1) {
            return UsageError(QStringLiteral("--port wants a port number from 1"));
        }
    }
    request.device = args.Value("device");

    const Diagnosis::Result result = Diagnosis::Run(SystemView(), request);
    std::fputs(Findings::Text(result.findings).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);

    if (args.IsSet("bundle")) {
        const QString path = args.Value("bundle");
        const FileResult written =
            SupportBundle::Write(path, SupportBundle::Collect(result, request.downloadFolders));
        if (!written.Ok()) {
            PrintError(FileMessages::WithPathAndReason(written));
            return kFailure;
        }
        std::printf("Support bundle: %s\n", path.toLocal8Bit().constData());
    }
    return Findings::AnyProblem(result.findings) ? kFailure : kSuccess;
}

}  // namespace Cli
