#pragma once

#include <QString>

// The status line beside the progress row: what a running transfer has moved so far.
namespace TransferStatusText {

// "Received 1234 bytes, 12 lines, 960 bytes/s, 0:01:05"
QString Download(qint64 bytes, qint64 lines, qint64 elapsedMs);
// "Sent 12 lines, 0:00:05"
QString Upload(qint64 lines, qint64 elapsedMs);
// "0:01:05": hours, minutes, seconds.
QString Elapsed(qint64 elapsedMs);

}  // namespace TransferStatusText
