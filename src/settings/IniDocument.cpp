/*
 * Keeps the raw bytes of an INI file with an index of its lines, so single values can be read and
 * replaced in place while comments, order and line ends stay as they were. Index splits the bytes
 * into lines, tracks the current group from each header, and notes where each name=value line's
 * value starts. Every change to the bytes is followed by a fresh Index so the offsets stay valid.
 * Names and values are escaped and unescaped in the forms QSettings uses in INI files: percent
 * codes, backslash escapes, quotes and @-typed values.
 */
#include "settings/IniDocument.h"

#include <QStringList>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only spaces and tabs are trimmed; line ends never reach here, because Index cuts them off.
QByteArrayView Trimmed(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Name characters outside this set are percent-encoded by EscapeName.
bool IsPlainNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// One element of a value while it is read: its UTF-8 bytes so far and how many of them count
// once unquoted blanks at its end are dropped.
struct Element {
    QByteArray bytes;
    // The length of bytes up to the last significant byte. Take cuts there, so trailing unquoted
    // blanks fall away: "a b " keeps "a b".
    qsizetype kept = 0;
    // Set by the first byte or quote; until then, unquoted blanks are skipped rather than stored.
    bool started = false;

    void AddByte(char c, bool significant) {
        bytes += c;
        started = true;
        if (significant) {
            kept = bytes.size();
        }
    }
    // Escaped characters always count as significant, so a "\t" at the end of a value survives
    // trimming.
    void AddUnit(char16_t unit) {
        bytes += QString(QChar(unit)).toUtf8();
        kept = bytes.size();
        started = true;
    }
    QString Take() {
        QString text = QString::fromUtf8(bytes.first(kept));
        *this = Element();
        return text;
    }
};

}  // namespace

IniDocument::IniDocument(QByteArray bytes) : m_bytes(std::move(bytes)) {
    Index();
}

void IniDocument::Index() {
    m_lines.clear();
    const QByteArrayView all(m_bytes);
    const qsizetype size = all.size();
    QString group;
    qsizetype at = 0;
    while (at < size) {
        Line line;
        line.begin = at;
        qsizetype end = at;
        // LF, CR LF and a lone CR all end a line.
        while (end < size && all[end] != '\n' && all[end] != '\r') {
            ++end;
        }
        line.end = end;
        qsizetype next = end;
        // A CR followed by LF is taken as one line end. next marks the start of the following line
        // and equals end only for a last line without a line end.
        if (next < size && all[next] == '\r') {
            ++next;
        }
        if (next < size && all[next] == '\n') {
            ++next;
        }
        line.next = next;
        at = next;

        const QByteArrayView raw = all.sliced(line.begin, end - line.begin);
        const QByteArrayView text = Trimmed(raw);
        // A line starting with '[' is never a value. Without a ']' after it, the current group
        // stays as it was.
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            if (close > 0) {
                group = UnescapeName(Trimmed(text.sliced(1, close - 1)));
            }
        } else if (!text.isEmpty() && text[0] != ';' && text[0] != '#') {
            // The '=' is searched in the untrimmed line so that valueAt is an offset into m_bytes.
            // A line without '=', or with nothing but blanks before it, is not a value.
            const qsizetype equals = raw.indexOf('=');
            const QByteArrayView name = equals > 0 ? Trimmed(raw.first(equals)) : QByteArrayView();
            if (!name.isEmpty()) {
                line.isValue = true;
                line.name = UnescapeName(name);
                // valueAt lies just after '=', so the value keeps its leading blanks, which
                // UnescapeValue trims.
                line.valueAt = line.begin + equals + 1;
            }
        }
        // Every line, comments and blank lines included, records the group in force, which
        // SetValue relies on to find a group's header.
        line.group = group;
        m_lines.push_back(std::move(line));
    }
}

const IniDocument::Line* IniDocument::FindValue(const QString& group, const QString& name) const {
    // Searched from the end, so when a name appears twice in a group the last line is both read
    // and replaced.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (it->isValue && it->group == group && it->name == name) {
            return &*it;
        }
    }
    return nullptr;
}

bool IniDocument::HasGroup(const QString& group) const {
    for (const Line& line : m_lines) {
        // A group counts only when it holds a value; a header alone does not.
        if (line.isValue && line.group == group) {
            return true;
        }
    }
    return false;
}

QStringList IniDocument::Names(const QString& group) const {
    QStringList names;
    for (const Line& line : m_lines) {
        if (line.isValue && line.group == group) {
            names += line.name;
        }
    }
    names.sort();
    names.removeDuplicates();
    return names;
}

QVariant IniDocument::Value(const QString& group, const QString& name) const {
    const Line* line = FindValue(group, name);
    if (line == nullptr) {
        return {};
    }
    // Only the text between '=' and the line end is decoded; the line end is outside the slice.
    return UnescapeValue(QByteArrayView(m_bytes).sliced(line->valueAt, line->end - line->valueAt));
}

// The line end the file already uses (LF for a new file).
QByteArray IniDocument::LineEnd() const {
    for (const Line& line : m_lines) {
        // The first line that has a line end gives its bytes (LF, CR LF or CR). A file of one
        // unterminated line, or of no lines, falls back to LF.
        if (line.next > line.end) {
            return m_bytes.mid(line.end, line.next - line.end);
        }
    }
    return QByteArrayLiteral("\n");
}

void IniDocument::SetValue(const QString& group, const QString& name, const QString& text) {
    const QByteArray entry = EscapeName(name) + '=' + EscapeText(text);
    const QByteArray lineEnd = LineEnd();
    if (const Line* line = FindValue(group, name)) {
        // Only the name=value bytes are replaced; the line end and other lines stay. Index must
        // run again because every offset after the change, and the Line pointer itself, are now
        // stale.
        m_bytes.replace(line->begin, line->end - line->begin, entry);
        Index();
        return;
    }
    // After the group's last value, or its last header when it holds none.
    const Line* anchor = nullptr;
    // Keeps the last value line of the group, or the group's first header while no value has been
    // seen. A later value replaces a header anchor, but a later header never does.
    for (const Line& line : m_lines) {
        const bool header =
            !line.isValue && line.group == group &&
            Trimmed(QByteArrayView(m_bytes).sliced(line.begin, line.end - line.begin))
                .startsWith('[');
        if ((line.isValue && line.group == group) || (header && anchor == nullptr)) {
            anchor = &line;
        }
    }
    if (anchor != nullptr) {
        // When the anchor is the last line and has no line end, the entry is put after a new line
        // end instead of before one. This closes that line and adds no blank line at the end.
        const bool ended = anchor->next > anchor->end;
        QByteArray insert =
            (ended ? QByteArray() : lineEnd) + entry + (ended ? lineEnd : QByteArray());
        m_bytes.insert(anchor->next, insert);
        Index();
        return;
    }
    // A group not yet in the file goes at its end: the last line is closed first if it is open.
    if (!m_bytes.isEmpty() && !m_bytes.endsWith('\n') && !m_bytes.endsWith('\r')) {
        m_bytes += lineEnd;
    }
    if (!m_bytes.isEmpty()) {
        m_bytes += lineEnd;  // a blank line between groups, as QSettings writes them
    }
    // On an empty document, group "Ports", name "COM1" and text "/dev/ttyUSB0" give "[Ports]",
    // then "COM1=/dev/ttyUSB0", each followed by LF.
    m_bytes += '[' + EscapeName(group) + ']' + lineEnd + entry + lineEnd;
    Index();
}

QByteArray IniDocument::EscapeName(const QString& name) {
    QByteArray out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // '/' is written as a backslash, which UnescapeName turns back: "a/b" becomes "a\b".
        if (u == u'/') {
            out += '\\';
        } else if (u < 0x80 && IsPlainNameByte(static_cast<char>(u))) {
            out += static_cast<char>(u);
        } else if (u <= 0xFF) {
            // Latin-1 characters become '%' and two hex digits (a space becomes "%20", a tab
            // "%09"). Anything above U+00FF becomes "%U" and four digits, e.g. "%U20AC".
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        } else {
            out += "%U" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
        }
    }
    return out;
}

QString IniDocument::UnescapeName(QByteArrayView escaped) {
    QString out;
    QByteArray pending;
    // Plain bytes gather in pending and are decoded as UTF-8 together, so a character written raw
    // in several bytes is not split. Each decoded escape flushes them first to keep the order.
    const auto flush = [&] {
        out += QString::fromUtf8(pending);
        pending.clear();
    };
    const qsizetype size = escaped.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = escaped[i];
        if (c == '\\') {
            pending += '/';
        } else if (c == '%' && i + 5 < size && escaped[i + 1] == 'U' &&
                   HexValue(escaped[i + 2]) >= 0 && HexValue(escaped[i + 3]) >= 0 &&
                   HexValue(escaped[i + 4]) >= 0 && HexValue(escaped[i + 5]) >= 0) {
            flush();
            char16_t unit = 0;
            for (int k = 2; k <= 5; ++k) {
                unit = static_cast<char16_t>(unit * 16 + HexValue(escaped[i + k]));
            }
            out += QChar(unit);
            i += 5;
        } else if (c == '%' && i + 2 < size && HexValue(escaped[i + 1]) >= 0 &&
                   HexValue(escaped[i + 2]) >= 0) {
            flush();
            out += QChar(
                static_cast<char16_t>(HexValue(escaped[i + 1]) * 16 + HexValue(escaped[i + 2])));
            i += 2;
        } else {
            pending += c;
        }
    }
    flush();
    return out;
}

QByteArray IniDocument::EscapeText(const QString& text) {
    QByteArray out;
    if (text.startsWith(u'@')) {
        out += '@';  // "@" starts QSettings' typed forms; a text that starts with one doubles it
    }
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // These characters would split a list or start a comment when read back, so any of them
        // puts the whole value in quotes.
        if (u == u';' || u == u',' || u == u'=') {
            needsQuotes = true;
        }
        // After a \0 or \x escape, a following hex digit would be read as part of that escape, so
        // it is itself written as \x, and so is each hex digit after it. Character 0x01 then 'a'
        // gives "\x1\x61".
        if (escapeNextIfHex && u < 0x80 && HexValue(static_cast<char>(u)) >= 0) {
            out += "\\x" + QByteArray::number(u, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (u) {
            case u'\0':
                out += "\\0";
                escapeNextIfHex = true;
                break;
            case u'\a':
                out += "\\a";
                break;
            case u'\b':
                out += "\\b";
                break;
            case u'\f':
                out += "\\f";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            case u'\v':
                out += "\\v";
                break;
            case u'"':
            case u'\\':
                out += '\\';
                out += static_cast<char>(u);
                break;
            default:
                if (u <= 0x1F) {
                    out += "\\x" + QByteArray::number(u, 16);
                    escapeNextIfHex = true;
                } else {
                    out += QStringView(&c, 1).toUtf8();
                }
        }
    }
    const qsizetype start = text.startsWith(u'@') ? 1 : 0;
    // Leading or trailing spaces are quoted so the reader's trimming keeps them. A doubled '@'
    // stays outside the quotes. Space then x is written as a quote, space, x and a quote.
    if (needsQuotes || (out.size() > start && (out[start] == ' ' || out.endsWith(' ')))) {
        out.insert(start, '"');
        out += '"';
    }
    return out;
}

QVariant IniDocument::UnescapeValue(QByteArrayView escaped) {
    const QByteArrayView trimmed = Trimmed(escaped);
    // The typed forms QSettings writes for values that are not plain texts.
    if (trimmed.startsWith("@ByteArray(") && trimmed.endsWith(')')) {
        return trimmed.sliced(11, trimmed.size() - 12).toByteArray();
    }
    if (trimmed.startsWith("@String(") && trimmed.endsWith(')')) {
        return QString::fromUtf8(trimmed.sliced(8, trimmed.size() - 9));
    }
    // Variants and invalid values are not decoded here and read as no value.
    if (trimmed.startsWith("@Invalid()") || trimmed.startsWith("@Variant(")) {
        return {};
    }
    QByteArrayView text = trimmed;
    // A doubled '@' is how a text starting with '@' is written; one of them is dropped.
    if (text.startsWith("@@")) {
        text = text.sliced(1);
    }

    QStringList elements;
    Element current;
    bool inQuotes = false;
    bool isList = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = text[i];
        // Quotes only toggle quoting and are not kept. They mark the element as started, so a bare
        // "" gives an empty element.
        if (c == '"') {
            inQuotes = !inQuotes;
            current.started = true;
            continue;
        }
        if (!inQuotes && c == ';') {
            break;  // a comment to the end of the line
        }
        // A comma outside quotes ends an element, and any such comma makes the value a list: "a,"
        // gives "a" and "".
        if (!inQuotes && c == ',') {
            elements += current.Take();
            isList = true;
            continue;
        }
        // A backslash as the very last byte is no escape and is kept as an ordinary byte.
        if (c == '\\' && i + 1 < size) {
            const char e = text[++i];
            switch (e) {
                case 'a':
                    current.AddUnit(u'\a');
                    break;
                case 'b':
                    current.AddUnit(u'\b');
                    break;
                case 'f':
                    current.AddUnit(u'\f');
                    break;
                case 'n':
                    current.AddUnit(u'\n');
                    break;
                case 'r':
                    current.AddUnit(u'\r');
                    break;
                case 't':
                    current.AddUnit(u'\t');
                    break;
                case 'v':
                    current.AddUnit(u'\v');
                    break;
                // Up to four hex digits are read: "\x41" gives 'A', and "\x" with no digit after
                // it gives U+0000.
                case 'x': {
                    char16_t unit = 0;
                    int digits = 0;
                    while (digits < 4 && i + 1 < size && HexValue(text[i + 1]) >= 0) {
                        unit = static_cast<char16_t>(unit * 16 + HexValue(text[++i]));
                        ++digits;
                    }
                    current.AddUnit(unit);
                    break;
                }
                case '0':
                case '1':
                case '2':
                case '3':
                case '4':
                case '5':
                case '6':
                // One to three octal digits are read: "\101" gives 'A'.
                case '7': {
                    char16_t unit = static_cast<char16_t>(e - '0');
                    int digits = 1;
                    while (digits < 3 && i + 1 < size && text[i + 1] >= '0' && text[i + 1] <= '7') {
                        unit = static_cast<char16_t>(unit * 8 + (text[++i] - '0'));
                        ++digits;
                    }
                    current.AddUnit(unit);
                    break;
                }
                default:
                    // Any other escaped byte stands for itself, as for \" and \\.
                    current.AddUnit(static_cast<unsigned char>(e));
                    break;
            }
            continue;
        }
        const bool blank = IsBlank(c);
        if (!inQuotes && blank && !current.started) {
            continue;  // blanks before an element
        }
        // Unquoted blanks are stored but not counted until a later non-blank follows, so inner
        // blanks stay and trailing ones are cut by Take.
        current.AddByte(c, inQuotes || !blank);
    }
    elements += current.Take();
    if (isList) {
        return elements;
    }
    // A value without an unquoted comma is a single text, never a list; an empty value gives an
    // empty text.
    return elements.first();
}
