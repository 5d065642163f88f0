#include "transfer/UploadFraming.h"

#include <algorithm>

namespace UploadFraming {

namespace {

// A text-mode read: CR LF becomes a bare LF, a lone CR stays.
QByteArray TextModeContent(QByteArrayView content) {
    QByteArray out;
    out.reserve(content.size());
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') {
            continue;
        }
        out.append(content[i]);
    }
    return out;
}

}  // namespace

QList<Piece> Pieces(QByteArrayView fileContent) {
    const QByteArray text = TextModeContent(fileContent);
    QList<Piece> pieces;
    qsizetype start = 0;
    while (start < text.size()) {
        // One read: up to and including the next LF, but never more than 99 characters.
        qsizetype end = start + kMaxPiece;
        const qsizetype lineFeed = text.indexOf('\n', start);
        if (lineFeed >= 0 && lineFeed < end) {
            end = lineFeed + 1;
        }
        end = std::min(end, text.size());
        qsizetype keep = end;
        while (keep > start && text[keep - 1] == '\n') {
            --keep;
        }
        pieces.append(Piece{text.sliced(start, keep - start)});
        start = end;
    }
    return pieces;
}

}  // namespace UploadFraming
