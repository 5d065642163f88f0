#include <QCommandLineParser>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliTransferPort.h"
#include "serial/CSerialPort.h"
#include "text/TextFile.h"
#include "transfer/SendThread.h"
#include "transfer/TransferProgress.h"

namespace Cli {

namespace {

constexpr auto kProgressPeriod = std::chrono::milliseconds(400);

}  // namespace

int RunUpload(const QStringList& args) {
    QCommandLineParser parser;
    AddPortOptions(parser);
    parser.addPositionalArgument("FILE", "The file to send.");
    if (!parser.parse(QStringList{QStringLiteral("vellcomm-cli upload")} + args)) {
        return UsageError(parser.errorText());
    }
    if (parser.positionalArguments().size() != 1) {
        return UsageError(QStringLiteral("upload wants exactly one FILE"));
    }
    QString error;
    const std::optional<PortParameters> choice = ChoosePort(parser, &error);
    if (!choice) {
        return UsageError(error);
    }
    const QString path = parser.positionalArguments().constFirst();
    QByteArray content;
    if (!TextFile::ReadAll(path, &content)) {
        PrintError(QStringLiteral("Open file failed!\n%1").arg(path));
        return kFailure;
    }

    CatchInterrupts();
    CSerialPort port;
    if (!OpenChosenPort(port, *choice)) {
        return kFailure;
    }
    port.PurgeQueues();
    std::atomic<int> sentLines{0};
    SendThread sender;
    sender.Start(port, QFileInfo(path).absoluteFilePath(), sentLines);

    // Wakes for the progress line and Ctrl+C; the thread's end wakes it at once.
    int frame = 0;
    while (!sender.WaitForEnd(kProgressPeriod)) {
        if (Interrupted()) {
            // As Close does: no further line, then CR LF EOT so the instrument stops waiting.
            sender.RequestStop();
            static constexpr char kEndOfTransfer[] = {'\r', '\n', '\x04'};
            port.SendBytes(kEndOfTransfer, static_cast<int>(sizeof kEndOfTransfer));
            port.ClosePort();
            sender.Join();
            PrintError(QStringLiteral("Interrupted after %1 lines.").arg(sender.LinesSent()));
            return kFailure;
        }
        ShowProgress(QStringLiteral("Uploading: %1 %2")
                         .arg(TransferProgress::NextArrow(frame))
                         .arg(sender.LinesSent()));
    }
    sender.Join();
    if (sender.Outcome() == SendThread::Result::FileOpenFailed) {
        PrintError(QStringLiteral("Open file failed!\n%1").arg(path));
        return kFailure;
    }
    ShowProgress(QStringLiteral("Sent OK <************> %1").arg(sender.LinesSent()));
    EndProgress();
    std::printf("%d lines sent\n", sender.LinesSent());
    return kSuccess;
}

}  // namespace Cli
