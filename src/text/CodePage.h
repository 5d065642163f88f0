#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string>

// The system code page. Serial bytes, raw files, grid files, coordinate files and reports are
// GBK (code page 936) bytes; the grid and every widget hold the decoded text. All conversion
// between the two goes through here, so there is exactly one place that knows the encoding.
namespace CodePage {

// Unicode text to system code page bytes. Characters GBK cannot express become '?'; bytes that
// Decode kept as they were come back unchanged.
QByteArray Encode(QStringView text);

// The same into an existing array, reusing its memory: for loops that encode many short texts.
void EncodeInto(QStringView text, QByteArray& out);

// System code page bytes to Unicode text. A stray byte that is no part of a GBK character (a
// noisy line, a code written in another code page, a double-byte character cut in two) is kept
// as one character of its own, U+DC00 plus its value (U+DC80..U+DCFF), so that Encode(Decode(b)) ==
// b for any bytes b: nothing read is ever lost or changed on its way back out.
QString Decode(QByteArrayView bytes);

// Appends code-page bytes to `out` as UTF-8, for the files other programs read. A stray byte
// (see Decode) becomes U+FFFD there: UTF-8 has no way to carry it.
void AppendUtf8(QByteArrayView bytes, std::string& out);

// Byte length of a text once encoded: a double-byte character counts two.
qsizetype EncodedLength(QStringView text);

// UTF-8 when the bytes are valid UTF-8, otherwise the system code page, stray bytes shown as
// U+FFFD. Used for hand-edited configuration files, which people save in either.
QString DecodeUtf8OrSystem(QByteArrayView bytes);

// The degree, minute and second signs of angle texts (A1 E3, A1 E4, A1 E5 in the code page).
inline constexpr char16_t kDegreeSign = u'\u00B0';
inline constexpr char16_t kMinuteSign = u'\u2032';
inline constexpr char16_t kSecondSign = u'\u2033';

}  // namespace CodePage
