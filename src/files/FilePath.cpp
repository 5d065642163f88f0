/*
 * Keeps a file path as raw bytes and converts it to and from a QString that can carry any byte
 * sequence. Carry decodes valid UTF-8 and maps each byte that is not part of a valid sequence to
 * one character in U+DC80..U+DCFF. Uncarry reverses that, so a name that is not UTF-8 survives a
 * round trip through QString. Display shows carried bytes as \xNN. Parent, FileName and Join work
 * on the bytes; Absolute cleans the carried form through QDir and converts back.
 */
#include "files/FilePath.h"

#include <QDir>

#include <cerrno>
#include <string>

#include <unistd.h>

namespace {

// Only bytes 0x80..0xFF are ever carried, since lower bytes are valid alone. ValidSequence rejects
// surrogate code points, so decoded text never yields these units by itself.
constexpr char16_t kEscapeBase = 0xDC00;  // a byte b >= 0x80 is carried as U+DC00 + b

// The length of the valid UTF-8 sequence at `from` (0 when it is not one) and its code point.
// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
int ValidSequence(const unsigned char* from, const unsigned char* end, char32_t* code) {
    const unsigned char lead = *from;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;
    // Lead bytes C0 and C1 are excluded because they can only start overlong forms, and F5 and
    // above would exceed U+10FFFF. Example: E2 82 AC gives 2, then (2<<6)|2 = 0x82, then
    // (0x82<<6)|0x2C = 0x20AC.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off at the end is invalid, so its lead byte is carried alone and the bytes
    // after it are examined afresh.
    if (end - from < length) {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if ((from[i] & 0xC0u) != 0x80u) {
            return 0;
        }
        value = (value << 6) | (from[i] & 0x3Fu);
    }
    // least rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    *code = value;
    return length;
}

// Callers pass only non-surrogate code points; Uncarry replaces lone surrogates with U+FFFD before
// calling.
void AppendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out.append(static_cast<char>(code));
    } else if (code < 0x800) {
        out.append(static_cast<char>(0xC0 | (code >> 6)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(static_cast<char>(0xE0 | (code >> 12)));
        out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (code >> 18)));
        out.append(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool IsCarriedByte(char16_t unit) {
    return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
}

}  // namespace

FilePath::FilePath(const QString& name) : m_bytes(Uncarry(name)) {}

FilePath FilePath::FromBytes(QByteArrayView bytes) {
    FilePath path;
    path.m_bytes = bytes.toByteArray();
    return path;
}

QString FilePath::Carry(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = at + bytes.size();
    while (at < end) {
        char32_t code = 0;
        const int length = ValidSequence(at, end, &code);
        // A byte that starts no valid sequence becomes a single character: a lone 0xE9 becomes
        // U+DCE9.
        if (length == 0) {
            out.append(QChar(static_cast<char16_t>(kEscapeBase + *at)));
            ++at;
            continue;
        }
        // fromUcs4 emits a surrogate pair for code points above U+FFFF.
        const char32_t one[] = {code};
        out.append(QString::fromUcs4(one, 1));
        at += length;
    }
    return out;
}

QByteArray FilePath::Uncarry(QStringView carried) {
    QByteArray out;
    out.reserve(carried.size());
    for (qsizetype i = 0; i < carried.size(); ++i) {
        const char16_t unit = carried[i].unicode();
        // A pair's low half can lie in the carried range (U+10080 is D800 DC80). It is consumed
        // together with its high half in the next branch, before it could be read as a carried
        // byte.
        if (IsCarriedByte(unit)) {
            out.append(static_cast<char>(unit - kEscapeBase));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < carried.size() &&
                   QChar::isLowSurrogate(carried[i + 1].unicode())) {
            AppendUtf8(out, QChar::surrogateToUcs4(unit, carried[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            // A lone surrogate becomes U+FFFD, written as the bytes EF BF BD.
            AppendUtf8(out, 0xFFFD);  // a broken QString has no bytes to stand for
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

QString FilePath::Display(QStringView carried) {
    QString out;
    out.reserve(carried.size());
    for (qsizetype i = 0; i < carried.size(); ++i) {
        const char16_t unit = carried[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < carried.size() &&
            QChar::isLowSurrogate(carried[i + 1].unicode())) {
            out += carried.sliced(i, 2);  // a character beyond U+FFFF, not a carried byte
            ++i;
        } else if (IsCarriedByte(unit)) {
            // A carried byte is shown as its hex value: U+DCE9 appears as "\xE9".
            out += QString::asprintf("\\x%02X", static_cast<unsigned>(unit - kEscapeBase));
        } else {
            out += carried[i];
        }
    }
    return out;
}

FilePath FilePath::Parent() const {
    // "a/b" gives "a", "/a" gives "/", "a" gives ".", and "a/b/" gives "a/b" because the trailing
    // slash is the last one.
    const qsizetype slash = m_bytes.lastIndexOf('/');
    if (slash < 0) {
        return FromBytes(".");
    }
    return FromBytes(slash == 0 ? QByteArrayView("/") : QByteArrayView(m_bytes).first(slash));
}

FilePath FilePath::FileName() const {
    // With no slash, lastIndexOf returns -1 and the whole name is kept; a trailing slash gives an
    // empty name.
    return FromBytes(QByteArrayView(m_bytes).sliced(m_bytes.lastIndexOf('/') + 1));
}

FilePath FilePath::Join(const FilePath& name) const {
    // An empty base returns the name unchanged. The name is appended as-is even when it starts
    // with '/', so "/x" joined with "/y" gives "/x//y".
    if (m_bytes.isEmpty()) {
        return name;
    }
    QByteArray joined = m_bytes;
    if (!joined.endsWith('/')) {
        joined.append('/');
    }
    joined.append(name.m_bytes);
    return FromBytes(joined);
}

FilePath FilePath::CurrentFolder() {
    QByteArray folder(4096, '\0');
    // The buffer doubles on ERANGE from 4096 bytes upward. Once it passes 1 MiB, or on any other
    // error, the result is ".".
    while (::getcwd(folder.data(), static_cast<size_t>(folder.size())) == nullptr) {
        if (errno != ERANGE || folder.size() > (1 << 20)) {
            return FromBytes(".");
        }
        folder.resize(folder.size() * 2);
    }
    // The buffer is larger than the path, so it is cut at the first NUL that getcwd wrote.
    folder.truncate(static_cast<qsizetype>(std::char_traits<char>::length(folder.constData())));
    return FromBytes(folder);
}

FilePath FilePath::Absolute() const {
    // A relative path is joined to the current folder's bytes; an absolute one is kept as it is.
    const FilePath joined = m_bytes.startsWith('/') ? *this : CurrentFolder().Join(*this);
    // Cleaned as QFileInfo::absoluteFilePath cleans ("./", "//", ".."): on the carried form,
    // whose odd bytes are single characters that are never '/' or '.'.
    return FilePath(QDir::cleanPath(joined.ToQString()));
}
