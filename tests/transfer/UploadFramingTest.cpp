/*
 * Feeds file contents to UploadFraming::Pieces and checks, per case, which pieces go out framed
 * with CR LF and how many pieces were read in all, since unsent pieces still count as reads.
 */
#include <gtest/gtest.h>

#include <QList>

#include "transfer/UploadFraming.h"

namespace {

// The pieces read from a file, each with whether it goes over the line.
QList<QByteArray> Sent(const QByteArray& content) {
    // Keeps only the pieces whose Sent() is true, as their framed bytes, in file order.
    QList<QByteArray> sent;
    for (const UploadFraming::Piece& piece : UploadFraming::Pieces(content)) {
        if (piece.Sent()) {
            sent.append(piece.Framed());
        }
    }
    return sent;
}

TEST(UploadFraming, LinesLongerThanTwoCharactersGoWithCrLf) {
    struct Case {
        const char* name;
        QByteArray file;
        QList<QByteArray> sent;
        qsizetype reads;  // each read costs a pause
    };
    const QByteArray long150(150, 'x');
    // The empty middle line and "AB" are read but not sent, so reads exceed sent pieces; a
    // 150-character line comes out as pieces of 99 and 51, and after a 99-character piece the bare
    // line end is a second, unsent read.
    const Case cases[] = {
        {"three lines, empty middle",
         "1,A,10.000\r\n\r\n3,C,30.000\r\n",
         {"1,A,10.000\r\n", "3,C,30.000\r\n"},
         3},
        {"two characters are not sent", "AB\r\nABC\r\n", {"ABC\r\n"}, 2},
        {"150 characters in 99 and 51",
         long150 + "\r\n",
         {QByteArray(99, 'x') + "\r\n", QByteArray(51, 'x') + "\r\n"},
         2},
        {"99 characters then the bare line end",
         QByteArray(99, 'y') + "\n",
         {QByteArray(99, 'y') + "\r\n"},
         2},
        {"last line without line end", "ABC\nDEF", {"ABC\r\n", "DEF\r\n"}, 2},
        {"lone carriage return stays", "A\rB\r\n", {"A\rB\r\n"}, 1},
        {"code page bytes untouched", "C,\xB2\xE2\r\n", {"C,\xB2\xE2\r\n"}, 1},
        {"empty file", "", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sent(c.file), c.sent);
        EXPECT_EQ(UploadFraming::Pieces(c.file).size(), c.reads);
    }
}

}  // namespace
