/*
 * Sends a text file to the instrument over a serial port. The whole file is read first, so an
 * unreadable file fails before the port opens. An UploadJob then runs the transfer while this
 * thread wakes every kProgressPeriod to redraw the progress line or stop on an interrupt. Once
 * WaitForEnd reports the end, the state from Poll decides the message and the exit status.
 */
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/CliTransferPort.h"
#include "files/FilePath.h"
#include "files/FileResult.h"
#include "files/TextFileReader.h"
#include "serial/CSerialPort.h"
#include "text/TextFile.h"
#include "transfer/TransferMessages.h"
#include "transfer/TransferProgress.h"
#include "transfer/UploadJob.h"

namespace Cli {

namespace {

// This is also the longest wait before an interrupt is noticed.
constexpr auto kProgressPeriod = std::chrono::milliseconds(400);

}  // namespace

int RunUpload(const Arguments& args) {
    QString error;
    const std::optional<PortParameters> choice = ChoosePort(args, &error);
    if (!choice) {
        return UsageError(error);
    }
    const QString path = args.Positional().constFirst();
    QByteArray content;
    const FileResult read = TextFileReader::ReadAll(path, &content);
    if (!read.Ok()) {
        PrintError(FileMessages::WithPath(read));
        return kFailure;
    }

    // Installed before the port opens, so a signal during the transfer only sets the flag the loop
    // checks.
    CatchInterrupts();
    CSerialPort port;
    // The job holds this by reference. Declared before the job, the counter is destroyed after it.
    std::atomic<int> sentLines{0};
    UploadJob job(port, sentLines);
    if (!job.Start(*choice, FilePath(path).Absolute().ToQString())) {
        PrintPortNotOpened(*choice, job.LastError());
        return kFailure;
    }

    // Wakes for the progress line and Ctrl+C; the worker's end wakes it at once.
    int frame = 0;
    while (!job.WaitForEnd(kProgressPeriod)) {
        if (Interrupted()) {
            // As Close does: no further line and no end mark, so the instrument never takes a
            // shortened list for the whole one.
            job.Stop();
            PrintError(StoppedUploadMessage(job.LinesSent()));
            return kFailure;
        }
        ShowProgress(QStringLiteral("Uploading: %1 %2")
                         .arg(TransferProgress::NextArrow(frame))
                         .arg(job.LinesSent()));
    }
    switch (job.Poll()) {
        case UploadJob::State::Finished:
            break;
        case UploadJob::State::FileOpenFailed:
            PrintError(FileMessages::WithPath(FileResult::OpenFailed(path)));
            return kFailure;
        case UploadJob::State::WriteFailed:
            PrintError(TransferMessages::UploadWriteFailed(job.LinesSent(),
                                                           PortErrors::Explain(job.LastError()),
                                                           TransferMessages::Layout::Terminal));
            return kFailure;
        // Any other state ends up here, including one added to the enum later.
        default:
            PrintError(QStringLiteral("The port closed after %1 lines sent.").arg(job.LinesSent()));
            return kFailure;
    }
    ShowProgress(QStringLiteral("Sent OK <************> %1").arg(job.LinesSent()));
    EndProgress();
    std::printf("%d lines sent\n", job.LinesSent());
    return kSuccess;
}

}  // namespace Cli
