#include "transfer/TransferStatusText.h"

#include <algorithm>

namespace TransferStatusText {

QString Elapsed(qint64 elapsedMs) {
    const qint64 seconds = std::max<qint64>(elapsedMs, 0) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString Download(qint64 bytes, qint64 lines, qint64 elapsedMs) {
    // No rate before a whole second has passed: a few bytes in a few milliseconds say nothing.
    const qint64 rate = elapsedMs >= 1000 ? bytes * 1000 / elapsedMs : 0;
    return QStringLiteral("Received %1 bytes, %2 lines, %3 bytes/s, %4")
        .arg(bytes)
        .arg(lines)
        .arg(rate)
        .arg(Elapsed(elapsedMs));
}

QString Upload(qint64 lines, qint64 elapsedMs) {
    return QStringLiteral("Sent %1 lines, %2").arg(lines).arg(Elapsed(elapsedMs));
}

}  // namespace TransferStatusText
