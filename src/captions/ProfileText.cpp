/*
 * Looks up one key in one section of INI-style text. Read loads the file's bytes and hands them to
 * ReadFromContent. ReadFromContent decodes the bytes, scans them line by line and returns the
 * first matching value or the default. Both paths cut the result to kMaxValueLength.
 */
#include "captions/ProfileText.h"

#include <vector>

#include "files/TextFileReader.h"
#include "text/CodePage.h"
#include "text/TextFile.h"

namespace ProfileText {

namespace {

QString CutToMaximum(QString text) {
    if (text.size() <= kMaxValueLength) {
        return text;
    }
    qsizetype length = kMaxValueLength;
    // Never leave half of a surrogate pair at the end.
    if (text.at(length - 1).isHighSurrogate()) {
        --length;
    }
    text.truncate(length);
    return text;
}

QString Unquote(const QString& value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        // Only matching outer quotes are removed: 'abc' gives abc, but "abc' is left whole, and a
        // lone " stays as it is.
        if ((first == u'"' || first == u'\'') && value.back() == first) {
            return value.mid(1, value.size() - 2);
        }
    }
    return value;
}

}  // namespace

QString Read(const QString& filePath, const QString& section, const QString& key,
             const QString& defaultText) {
    QByteArray content;
    if (!TextFileReader::ReadAll(filePath, &content).Ok()) {
        return CutToMaximum(defaultText);
    }
    return ReadFromContent(content, section, key, defaultText);
}

QString ReadFromContent(const QByteArray& bytes, const QString& section, const QString& key,
                        const QString& defaultText) {
    const QString content = CodePage::DecodeUtf8OrSystem(bytes);

    bool inSection = false;
    std::vector<QStringView> lines;
    TextFile::ForEachLine(QStringView(content),
                          [&lines](QStringView line) { lines.push_back(line); });
    for (QStringView line : lines) {
        line = line.trimmed();
        // Blank lines and lines starting with ';' are skipped, even inside the wanted section.
        if (line.isEmpty() || line.front() == u';') {
            continue;
        }
        if (line.front() == u'[') {
            if (inSection) {
                // Once the wanted section is open, the next header ends the search, so a key in a
                // later section of the same name is never read.
                break;  // only the first section of that name counts
            }
            const qsizetype close = line.indexOf(u']');
            // "[Name" without a ']' takes the rest of the line as its name, and "[]" gives an
            // empty name.
            const QStringView name = close > 0 ? line.mid(1, close - 1).trimmed() : line.mid(1);
            // Each header decides afresh, so keys before the first header or under other sections
            // are ignored.
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) {
            continue;
        }
        // The first '=' splits the line, so "a=b=c" has key "a" and value "b=c", and a line
        // without '=' is skipped.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            continue;
        }
        // The first matching key in the section wins, so later duplicates of it are never read.
        if (line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            return CutToMaximum(Unquote(line.mid(equals + 1).trimmed().toString()));
        }
    }
    return CutToMaximum(defaultText);
}

}  // namespace ProfileText
