#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// How a file travels to the instrument: read as a text file (CR LF is one line end) in pieces of
// at most 99 characters, each piece ending at the latest after its line feed; a piece longer than
// two characters once its line feeds are removed is sent followed by CR LF. Every piece read,
// sent or not, is followed by the pause between lines. The bytes are the file's own, never
// re-encoded.
namespace UploadFraming {

inline constexpr qsizetype kMaxPiece = 99;
inline constexpr qsizetype kMinSentLength = 3;

struct Piece {
    QByteArray text;  // without line feeds
    bool Sent() const { return text.size() >= kMinSentLength; }
    // What goes over the line: the text and CR LF.
    QByteArray Framed() const { return text + "\r\n"; }
};

// The pieces of a file's content in order.
QList<Piece> Pieces(QByteArrayView fileContent);

}  // namespace UploadFraming
