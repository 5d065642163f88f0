#include "transfer/RawDownloadFile.h"

#include <QDir>
#include <QFileInfo>

#include "text/TextFile.h"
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

QString TimeStampedPath(const QString& folder, const QDateTime& localTime) {
    QString base = folder.isEmpty() ? QDir::homePath() : folder;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    if (!base.endsWith(QLatin1Char('/'))) {
        base += QLatin1Char('/');
    }
    const QDate day = localTime.date();
    const QTime time = localTime.time();
    const QString stem =
        base + QString::asprintf("%.2d-%.2d-%.4d-%.2d-%.2d", day.day(), day.month(), day.year(),
                                 time.hour(), time.minute());
    QString path = stem + QStringLiteral(".raw");
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = stem + QStringLiteral("-%1.raw").arg(n);
    }
    return path;
}

WriteResult Write(const QString& path, QByteArrayView received) {
    WriteResult result;
    OutputFile file(path);
    if (!file.Open()) {
        result.error = file.ErrorString();
        return result;
    }
    result.created = true;
    file.Write(FileBytes(received));
    result.ok = file.Commit();
    if (!result.ok) {
        result.error = file.ErrorString();
    }
    return result;
}

}  // namespace RawDownloadFile
