#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliTransferPort.h"
#include "serial/CSerialPort.h"
#include "settings/SettingsStore.h"
#include "transfer/RawDownloadFile.h"
#include "transfer/ReceiveThread.h"
#include "transfer/ReceivedText.h"
#include "transfer/TransferProgress.h"

namespace Cli {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressPeriod = std::chrono::milliseconds(300);

// Records are the received lines that end in CR LF, as the grid would show them.
qsizetype RecordCount(const QByteArray& received) {
    return received.count("\r\n");
}

QString ProgressText(int& frame, qsizetype lineCount) {
    const QString arrow = TransferProgress::NextArrow(frame);
    return lineCount > 0 ? QStringLiteral("Downloading: %1 %2").arg(arrow).arg(lineCount)
                         : QStringLiteral("Waiting: %1").arg(arrow);
}

}  // namespace

int RunDownload(const QStringList& args) {
    QCommandLineParser parser;
    AddPortOptions(parser);
    parser.addOptions({
        {{"o", "output"}, "Raw file to write.", "FILE"},
        {"timeout", "Give up after this many seconds without a byte.", "SECONDS"},
    });
    if (!parser.parse(QStringList{QStringLiteral("vellcomm-cli download")} + args)) {
        return UsageError(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(QStringLiteral("download takes no file argument (use -o FILE)"));
    }
    QString error;
    const std::optional<PortParameters> choice = ChoosePort(parser, &error);
    if (!choice) {
        return UsageError(error);
    }
    std::optional<Clock::duration> timeout;
    if (parser.isSet("timeout")) {
        bool ok = false;
        const double seconds = parser.value("timeout").toDouble(&ok);
        if (!ok || seconds <= 0) {
            return UsageError(QStringLiteral("--timeout wants a number of seconds above 0"));
        }
        timeout =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    // The folder must be there before the instrument sends, not after.
    const QString output = parser.value("output");
    const QString folder =
        output.isEmpty() ? SettingsStore::LoadDefaultPath() : QFileInfo(output).absolutePath();
    if (!QFileInfo(folder.isEmpty() ? QDir::homePath() : folder).isDir()) {
        PrintError(QStringLiteral("Open file failed!\n%1: no such folder").arg(folder));
        return kFailure;
    }

    CatchInterrupts();
    CSerialPort port;
    if (!OpenChosenPort(port, *choice)) {
        return kFailure;
    }
    port.PurgeQueues();
    ReceivedText text;
    ReceivedText copy;
    ReceiveThread receiver;
    receiver.Start(port, text, copy);

    // Wakes for the progress line, the time-out and Ctrl+C; the thread's end wakes it at once.
    int frame = 0;
    qsizetype lastSize = 0;
    auto lastByte = Clock::now();
    while (!receiver.WaitForEnd(kProgressPeriod)) {
        if (Interrupted()) {
            port.ClosePort();
            receiver.Join();
            PrintError(QStringLiteral("Interrupted: nothing written."));
            return kFailure;
        }
        const qsizetype size = text.Size();
        if (size != lastSize) {
            lastSize = size;
            lastByte = Clock::now();
        } else if (timeout && Clock::now() - lastByte >= *timeout) {
            port.ClosePort();
            receiver.Join();
            PrintError(QStringLiteral("No data for %1 seconds: nothing written.")
                           .arg(parser.value("timeout")));
            return kFailure;
        }
        ShowProgress(ProgressText(frame, text.ProgressLineCount()));
    }
    receiver.Join();
    EndProgress();
    if (!text.HasEndMark()) {
        PrintError(
            QStringLiteral("The port closed before the end of the transmission: nothing "
                           "written."));
        return kFailure;
    }

    const QByteArray received = copy.Bytes();
    const QString path =
        output.isEmpty() ? RawDownloadFile::TimeStampedPath(folder, QDateTime::currentDateTime())
                         : QFileInfo(output).absoluteFilePath();
    const RawDownloadFile::WriteResult result = RawDownloadFile::Write(path, received);
    if (!result.ok) {
        PrintError(QStringLiteral("%1\n%2: %3")
                       .arg(result.created ? QStringLiteral("Write file failed!")
                                           : QStringLiteral("Open file failed!"),
                            path, result.error));
        return kFailure;
    }
    std::printf("%s\n%lld records\n", path.toLocal8Bit().constData(),
                static_cast<long long>(RecordCount(received)));
    return kSuccess;
}

}  // namespace Cli
