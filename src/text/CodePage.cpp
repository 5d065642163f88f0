#include "text/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace CodePage {

namespace {
constexpr const char* kSystemCodec = "GBK";
}

QByteArray Encode(QStringView text) {
    if (text.isEmpty()) {
        return {};
    }
    QStringEncoder encoder(kSystemCodec, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    return bytes;
}

QString Decode(QByteArrayView bytes) {
    if (bytes.isEmpty()) {
        return {};
    }
    QStringDecoder decoder(kSystemCodec, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    return text;
}

qsizetype EncodedLength(QStringView text) {
    // ASCII is one byte per character; only texts with other characters need the encoder.
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            return Encode(text).size();
        }
    }
    return text.size();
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
