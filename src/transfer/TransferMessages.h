#pragma once

#include <QByteArrayView>
#include <QString>

#include "transfer/RawDownloadFile.h"

// The texts that tell how a download or an upload ended, for the data page and the CLI alike,
// so the two say the same words. Only the layout differs: a message box parts its paragraphs
// with a blank line, a terminal with a line end.
namespace TransferMessages {

enum class Layout { MessageBox, Terminal };

// The instrument sent the end mark alone.
QString NoRecords();

// The line failed (or hung up) before any byte arrived.
QString NothingArrived(const QString& reason, Layout layout);

// The download ended without its end mark after `received` arrived; `result` is what became of
// the partial file. `inGrid` (may be empty) follows a failed save: where the records are now.
QString PartialDownload(QByteArrayView received, const QString& reason,
                        const RawDownloadFile::SaveResult& result, const QString& inGrid,
                        Layout layout);

// A write to the port failed after `linesSent` lines.
QString UploadWriteFailed(int linesSent, const QString& reason, Layout layout);

}  // namespace TransferMessages
