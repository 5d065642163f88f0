#include "transfer/RawDownloadFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "text/OutputFile.h"
#include "transfer/ReceivedText.h"

namespace RawDownloadFile {

QByteArray FileBytes(QByteArrayView received) {
    QByteArray out;
    out.reserve(received.size() + received.size() / 32 + 8);
    for (const char c : received) {
        if (c == '\r' || c == ReceivedText::kEot) {
            continue;
        }
        if (c == '\n') {
            out.append('\r');
        }
        out.append(c);
    }
    return out;
}

QString TimeStampedPath(const QString& folder, const QDateTime& localTime, const QString& suffix) {
    QString base = folder.isEmpty() ? QDir::homePath() : folder;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    if (!base.endsWith(QLatin1Char('/'))) {
        base += QLatin1Char('/');
    }
    const QDate day = localTime.date();
    const QTime time = localTime.time();
    const QString stem = base +
                         QString::asprintf("%.2d-%.2d-%.4d-%.2d-%.2d", day.day(), day.month(),
                                           day.year(), time.hour(), time.minute()) +
                         suffix;
    QString path = stem + QStringLiteral(".raw");
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = stem + QStringLiteral("-%1.raw").arg(n);
    }
    return path;
}

FileResult Write(const QString& path, QByteArrayView received) {
    return WriteOutputFile(
        path, [received](OutputFile& file) { return file.Write(FileBytes(received)); });
}

QString PartialPath(const QString& chosenPath, const QString& folder, const QDateTime& localTime) {
    if (!chosenPath.isEmpty()) {
        return chosenPath + QStringLiteral(".partial");
    }
    return TimeStampedPath(folder, localTime, QStringLiteral("-partial"));
}

QString RecoveryFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return base + QStringLiteral("/vellcomm/recovered");
}

SaveResult WriteOrRecover(const QString& path, QByteArrayView received, bool partial) {
    SaveResult result;
    result.written = Write(path, received);
    if (result.written.Ok()) {
        return result;
    }
    const QString folder = RecoveryFolder();
    if (!QDir().mkpath(folder)) {
        result.recoveryError = QStringLiteral("%1 cannot be created").arg(folder);
        return result;
    }
    const QString recovered = TimeStampedPath(folder, QDateTime::currentDateTime(),
                                              partial ? QStringLiteral("-partial") : QString());
    const FileResult second = Write(recovered, received);
    if (second.Ok()) {
        result.recoveredPath = recovered;
    } else {
        result.recoveryError = recovered + QStringLiteral(": ") + second.reason;
    }
    return result;
}

QString SaveFailedMessage(const SaveResult& result) {
    QString message = FileMessages::Detailed(result.written);
    if (!result.recoveredPath.isEmpty()) {
        message +=
            QStringLiteral("\n\nThe received data was saved to:\n%1").arg(result.recoveredPath);
    } else {
        message += QStringLiteral("\n\nThe received data could not be saved elsewhere either (%1).")
                       .arg(result.recoveryError);
    }
    return message;
}

qsizetype CompleteLines(QByteArrayView received) {
    qsizetype lines = 0;
    for (qsizetype i = 1; i < received.size(); ++i) {
        if (received[i] == '\n' && received[i - 1] == '\r') {
            ++lines;
        }
    }
    return lines;
}

}  // namespace RawDownloadFile
