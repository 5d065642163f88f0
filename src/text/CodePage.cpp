#include "text/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace CodePage {

namespace {
constexpr const char* kSystemCodec = "GBK";

// Bytes that do not read as GBK are kept in the text as the lone low surrogates U+DC80..U+DCFF,
// which no decoded character can be, and Encode turns them back into the same bytes: a file
// opened and saved again, or a code exported, keeps every byte it had.
constexpr char16_t kEscapeBase = 0xDC00;

bool IsEscapedByte(QStringView text, qsizetype i) {
    const char16_t u = text[i].unicode();
    // A low surrogate right after a high one is half of a real character, not a kept byte.
    return u >= 0xDC80 && u <= 0xDCFF && (i == 0 || !text[i - 1].isHighSurrogate());
}

bool IsAscii(QStringView text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

QByteArray EncodeWithoutEscapes(QStringView text) {
    QStringEncoder encoder(kSystemCodec, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

// The one character that `bytes` (one or two of them) stand for, when they stand for exactly
// one and it encodes back to the same bytes.
std::optional<QChar> DecodeOne(QByteArrayView bytes, QStringDecoder& decoder,
                               QStringEncoder& encoder) {
    decoder.resetState();
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.size() != 1) {
        return std::nullopt;
    }
    encoder.resetState();
    const QByteArray back = encoder.encode(text);
    if (encoder.hasError() || back != bytes) {
        return std::nullopt;
    }
    return text[0];
}

// The careful way, for texts that do not decode cleanly as a whole: a character at a time, and
// every byte that is not part of one is kept as its escape.
QString DecodeKeepingStrayBytes(QByteArrayView bytes) {
    QStringDecoder decoder(kSystemCodec, QStringConverter::Flag::Stateless);
    QStringEncoder encoder(kSystemCodec, QStringConverter::Flag::Stateless);
    QString text;
    text.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            text.append(QChar(byte));
            ++i;
            continue;
        }
        if (i + 1 < bytes.size()) {
            if (const std::optional<QChar> c = DecodeOne(bytes.sliced(i, 2), decoder, encoder)) {
                text.append(*c);
                i += 2;
                continue;
            }
        }
        if (const std::optional<QChar> c = DecodeOne(bytes.sliced(i, 1), decoder, encoder)) {
            text.append(*c);
        } else {
            text.append(QChar(static_cast<char16_t>(kEscapeBase + byte)));
        }
        ++i;
    }
    return text;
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
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsEscapedByte(text, i)) {
            continue;
        }
        bytes += EncodeWithoutEscapes(text.sliced(runStart, i - runStart));
        bytes += static_cast<char>(text[i].unicode() - kEscapeBase);
        runStart = i + 1;
    }
    if (runStart == 0) {
        return EncodeWithoutEscapes(text);
    }
    bytes += EncodeWithoutEscapes(text.sliced(runStart));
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
    // The converter drops an unfinished double-byte character at the end and turns other
    // invalid bytes into U+FFFD; such texts, and any whose bytes would not come back the same,
    // take the careful way.
    QStringDecoder decoder(kSystemCodec, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError() && EncodeWithoutEscapes(text) == bytes) {
        return text;
    }
    return DecodeKeepingStrayBytes(bytes);
}

void AppendUtf8(QByteArrayView bytes, std::string& out) {
    // ASCII is the same bytes in both; most survey texts are ASCII.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) {
        out.append(bytes.data(), static_cast<size_t>(bytes.size()));
        return;
    }
    QString text = Decode(bytes);
    for (QChar& c : text) {
        if (c.unicode() >= kEscapeBase + 0x80 && c.unicode() <= kEscapeBase + 0xFF) {
            c = QChar::ReplacementCharacter;
        }
    }
    const QByteArray utf8 = text.toUtf8();
    out.append(utf8.constData(), static_cast<size_t>(utf8.size()));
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
    // Configuration texts are only shown: a stray byte shows as the replacement character.
    text = Decode(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsEscapedByte(text, i)) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
    return text;
}

}  // namespace CodePage
