#include "text/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace CodePage {

namespace {
constexpr const char* kSystemCodec = "GBK";

bool IsAscii(QStringView text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

QByteArray Encode(QStringView text) {
    if (text.isEmpty()) {
        return {};
    }
    // ASCII is the same bytes in the code page; most survey texts are ASCII, and setting up the
    // converter costs far more than the copy.
    if (IsAscii(text)) {
        return text.toLatin1();
    }
    QStringEncoder encoder(kSystemCodec, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    return bytes;
}

void EncodeInto(QStringView text, QByteArray& out) {
    if (!IsAscii(text)) {
        out = Encode(text);
        return;
    }
    out.resize(text.size());
    char* bytes = out.data();
    for (QChar c : text) {
        *bytes++ = static_cast<char>(c.unicode());
    }
}

QString Decode(QByteArrayView bytes) {
    if (bytes.isEmpty()) {
        return {};
    }
    // ASCII reads the same in the code page (see Encode).
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) {
        return QString::fromLatin1(bytes);
    }
    QStringDecoder decoder(kSystemCodec, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    return text;
}

qsizetype EncodedLength(QStringView text) {
    // ASCII is one byte per character; only texts with other characters need the encoder.
    return IsAscii(text) ? text.size() : Encode(text).size();
}

QString DecodeUtf8OrSystem(QByteArrayView bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    return Decode(bytes);
}

}  // namespace CodePage
