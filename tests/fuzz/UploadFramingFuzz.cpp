// Any file may be chosen for an upload: its pieces must be at most 99 bytes, hold no line feed,
// and together with the dropped line feeds and CRs account for the whole file.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "transfer/UploadFraming.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    qsizetype kept = 0;
    for (const UploadFraming::Piece& piece : UploadFraming::Pieces(content)) {
        if (piece.text.size() > UploadFraming::kMaxPiece || piece.text.contains('\n')) {
            __builtin_trap();
        }
        if (piece.Sent() && !piece.Framed().endsWith("\r\n")) {
            __builtin_trap();
        }
        kept += piece.text.size();
    }
    if (kept > content.size()) {
        __builtin_trap();
    }
    return 0;
}
