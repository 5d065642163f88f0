/*
 * Runs a download from the instrument over a serial port into a raw file. The port choice and
 * timeout are parsed and the output folder is checked before the port opens. A DownloadJob then
 * runs while this thread wakes every 300 ms to draw progress, watch for Ctrl+C and count silence
 * for the timeout. Once the job ends, its state picks the outcome: a finished transfer becomes the
 * raw file, an empty one is discarded, and every other end goes through KeepPartial, which always
 * returns failure.
 */
#include <QDir>

#include <chrono>
#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/CliTransferPort.h"
#include "cli/CliValues.h"
#include "diag/ReceivedBytes.h"
#include "files/FilePath.h"
#include "files/FileResult.h"
#include "files/FileSystem.h"
#include "serial/CSerialPort.h"
#include "settings/SettingsStore.h"
#include "transfer/DownloadJob.h"
#include "transfer/RawDownloadFile.h"
#include "transfer/ReceivedText.h"
#include "transfer/TransferMessages.h"
#include "transfer/TransferProgress.h"

namespace Cli {

namespace {

using Clock = std::chrono::steady_clock;
// The wait slice: progress redraws and the interrupt and timeout checks happen only this often, so
// a timeout can be noticed up to 300 ms late.
constexpr auto kProgressPeriod = std::chrono::milliseconds(300);

// The same count as the messages and the raw file: the lines ended so far.
QString ProgressText(int& frame, qsizetype lineCount) {
    // NextArrow takes frame by reference and advances it, so each call draws the next arrow.
    const QString arrow = TransferProgress::NextArrow(frame);
    return lineCount > 0 ? QStringLiteral("Downloading: %1 %2").arg(arrow).arg(lineCount)
                         : QStringLiteral("Waiting: %1").arg(arrow);
}

// Prints the path, then the number of records on a second line, flushing so both show at once even
// when standard output is buffered.
void PrintSaved(const QString& path, const QByteArray& received) {
    PrintOut(
        QStringLiteral("%1\n%2 records").arg(path).arg(RawDownloadFile::CompleteLines(received)));
    std::fflush(stdout);
}

// A download that ended without its end mark: what arrived is in the partial file already (or,
// when that could not take it, goes to a recovery folder). Always a failure.
int KeepPartial(DownloadJob& job, const QString& reason) {
    // Taken after the job has been stopped, so this is all that will arrive.
    const QByteArray received = job.Received();
    // Saved before any message, even when nothing arrived, because PartialDownload reports where
    // the data went.
    const RawDownloadFile::SaveResult result = job.Spool().SavePartial(received);
    // With nothing received, only the "nothing arrived" message is printed and no path follows.
    if (received.isEmpty()) {
        PrintError(TransferMessages::NothingArrived(reason, TransferMessages::Layout::Terminal));
        return kFailure;
    }
    PrintError(TransferMessages::PartialDownload(received, reason, result, QString(),
                                                 TransferMessages::Layout::Terminal));
    // The path and count are printed only when the partial data was kept somewhere.
    if (result.Kept()) {
        PrintSaved(result.KeptPath(), received);
    }
    return kFailure;
}

}  // namespace

int RunDownload(const Arguments& args) {
    QString error;
    // Null with the usage error in `error` when the port options cannot be used together.
    const std::optional<PortParameters> choice = ChoosePort(args, &error);
    if (!choice) {
        return UsageError(error);
    }
    std::optional<std::chrono::milliseconds> timeout;
    if (args.IsSet("timeout")) {
        // ParseTimeout gives no value for anything outside above 0 to 86400 seconds, which the
        // message states.
        timeout = ParseTimeout(args.Value("timeout"));
        if (!timeout) {
            return UsageError(
                QStringLiteral("--timeout wants a number of seconds above 0, at most a day "
                               "(86400)"));
        }
    }

    // The output must be able to take the file before the instrument sends, not after.
    const QString output = args.Value("o");
    // Names stay carried (FilePath's form) so the raw file gets exactly the bytes given.
    const QString absoluteOutput =
        output.isEmpty() ? QString() : FilePath(output).Absolute().ToQString();
    // Without -o the settings' default folder is used, else the parent of the absolute output: "-o
    // data/raw.txt" run in /home/u gives /home/u/data.
    QString folder = output.isEmpty() ? SettingsStore::LoadDefaultPath()
                                      : FilePath(absoluteOutput).Parent().ToQString();
    // The home folder stands in when the store names no default folder.
    if (folder.isEmpty()) {
        folder = QDir::homePath();
    }
    // Checked before the port opens, so a bad target fails without waiting on the instrument.
    if (!output.isEmpty() && FileSystem::IsFolder(FilePath(output))) {
        PrintError(FileMessages::WithPathAndReason(
            FileResult::OpenFailed(output, QStringLiteral("is a folder"))));
        return kFailure;
    }
    QString reason;
    if (!FolderTakesFiles(folder, &reason)) {
        PrintError(FileMessages::WithPathAndReason(FileResult::OpenFailed(folder, reason)));
        return kFailure;
    }

    // Set up before the job starts so that Interrupted() can be polled in the loop below.
    CatchInterrupts();
    CSerialPort port;
    ReceivedText text;
    // Declared before job, so both texts and the port are destroyed after the job that refers to
    // them.
    ReceivedText copy;
    DownloadJob job(port, text, copy);
    // The absolute output path (empty without -o) and the folder the spool writes into.
    const DownloadSpool::Target target{absoluteOutput, folder};
    if (!job.Start(*choice, target)) {
        PrintPortNotOpened(*choice, job.LastError());
        return kFailure;
    }

    // Wakes for the progress line, the time-out and Ctrl+C; the worker's end wakes it at once.
    int frame = 0;
    qsizetype lastSize = 0;
    auto lastByte = Clock::now();
    // True once the worker ends; false each time a 300 ms slice passes without an end.
    while (!job.WaitForEnd(kProgressPeriod)) {
        if (Interrupted()) {
            // Stopped before EndProgress and KeepPartial, so the data KeepPartial reads no longer
            // grows.
            job.Stop();
            EndProgress();
            return KeepPartial(job, QStringLiteral("Interrupted."));
        }
        // The timeout counts silence, not total time: the clock restarts whenever the size
        // changes, so with --timeout 10 and bytes every 5 s it never fires.
        const qsizetype size = job.ReceivedSize();
        if (size != lastSize) {
            lastSize = size;
            lastByte = Clock::now();
        } else if (timeout && Clock::now() - lastByte >= *timeout) {
            job.Stop();
            EndProgress();
            return KeepPartial(
                job, QStringLiteral("No data for %1 seconds.").arg(args.Value("timeout")));
        }
        ShowProgress(ProgressText(frame, job.LineCount()));
    }
    // Clears the progress line before any message is printed.
    EndProgress();
    const QByteArray received = job.Received();
    // Finished is the only path to success; Empty discards the spool file, HungUp explains the
    // port error, and every other state counts as the port closing early.
    switch (job.Poll()) {
        case DownloadJob::State::Finished:
            break;
        case DownloadJob::State::Empty:
            job.Spool().Discard();
            PrintError(TransferMessages::NoRecords());
            return kFailure;
        case DownloadJob::State::HungUp:
            return KeepPartial(job, PortErrors::Explain(job.LastError()));
        default:
            return KeepPartial(job, QStringLiteral("The port closed before the end of the "
                                                   "transmission."));
    }

    // The partial file becomes the raw file.
    const RawDownloadFile::SaveResult result = job.Spool().SaveFinished(received);
    // On failure SaveFailedMessage reports the failed save and status 1 is returned.
    if (!result.written.Ok()) {
        PrintError(RawDownloadFile::SaveFailedMessage(result));
        return kFailure;
    }
    PrintSaved(result.written.path, received);
    // A garbled note goes to standard error but leaves the status at 0.
    const QString garbled = ReceivedBytes::GarbledNote(received);
    if (!garbled.isEmpty()) {
        PrintError(garbled);
    }
    return kSuccess;
}

}  // namespace Cli
