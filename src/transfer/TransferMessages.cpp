/*
 * Builds the end-of-transfer texts from fixed English phrases, the caller's reason and, for a
 * partial download, the save result and a note on garbled bytes.
 */
#include "transfer/TransferMessages.h"

#include "diag/ReceivedBytes.h"

namespace TransferMessages {

namespace {

QString Break(Layout layout) {
    return layout == Layout::MessageBox ? QStringLiteral("\n\n") : QStringLiteral("\n");
}

}  // namespace

QString NoRecords() {
    return QStringLiteral(
        "No records received: the instrument sent the end mark alone. Nothing was written.");
}

QString NothingArrived(const QString& reason, Layout layout) {
    return QStringLiteral("The download stopped before anything arrived.") + Break(layout) + reason;
}

QString PartialDownload(QByteArrayView received, const QString& reason,
                        const RawDownloadFile::SaveResult& result, const QString& inGrid,
                        Layout layout) {
    // The reason follows the count after a plain line end in either layout; only the paragraph
    // after it uses Break.
    QString message = QStringLiteral("%1 lines arrived; the end mark never came.\n%2")
                          .arg(RawDownloadFile::CompleteLines(received))
                          .arg(reason) +
                      Break(layout);
    // Either the saved path, or the save failure followed, when one is given, by where the records
    // are now.
    if (result.written.Ok()) {
        message += QStringLiteral("What arrived was saved to:\n%1").arg(result.written.path);
    } else {
        message += RawDownloadFile::SaveFailedMessage(result);
        if (!inGrid.isEmpty()) {
            message += u'\n' + inGrid;
        }
    }
    const QString garbled = ReceivedBytes::GarbledNote(received);
    // The garbled note is added as a last paragraph only when ReceivedBytes has something to say.
    if (!garbled.isEmpty()) {
        message += Break(layout) + garbled;
    }
    return message;
}

QString UploadWriteFailed(int linesSent, const QString& reason, Layout layout) {
    return QStringLiteral("The upload stopped after %1 lines.").arg(linesSent) + Break(layout) +
           reason;
}

}  // namespace TransferMessages
