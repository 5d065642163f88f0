#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// The settings file as lines: it reads the INI form QSettings writes (groups, percent-escaped
// names, quoted and backslash-escaped values, comma lists, "@" forms) and changes a value by
// rewriting that one line, so every other line (comments, other programs' groups, lines it
// cannot read) stays byte for byte. Each line is read on its own: a stray quote or stray bytes
// spoil at most their own line, never the rest of the file.
class IniDocument {
public:
    explicit IniDocument(QByteArray bytes = {});

    // True when the group holds at least one value.
    bool HasGroup(const QString& group) const;
    // The value as QSettings would give it: a QString, a QStringList for an unquoted comma list,
    // a QByteArray for "@ByteArray(...)"; invalid when the value is missing. The last of
    // duplicate names wins, as it does for QSettings.
    QVariant Value(const QString& group, const QString& name) const;

    // The names of the group's values, sorted, each once.
    QStringList Names(const QString& group) const;

    // Sets a text value: the line of the value in force is rewritten; a new value goes after the
    // last value of its group; a new group goes at the end.
    void SetValue(const QString& group, const QString& name, const QString& text);

    const QByteArray& Bytes() const { return m_bytes; }

    // The INI forms of names and texts, as QSettings writes them.
    static QByteArray EscapeName(const QString& name);
    static QString UnescapeName(QByteArrayView escaped);
    static QByteArray EscapeText(const QString& text);
    static QVariant UnescapeValue(QByteArrayView escaped);

private:
    struct Line {
        qsizetype begin = 0;    // first byte of the line
        qsizetype end = 0;      // first byte of its line end
        qsizetype next = 0;     // first byte of the next line
        QString group;          // the group the line belongs to
        QString name;           // a value's name; empty for other lines
        qsizetype valueAt = 0;  // first byte after '=' of a value line
        bool isValue = false;
    };

    void Index();
    const Line* FindValue(const QString& group, const QString& name) const;
    QByteArray LineEnd() const;

    QByteArray m_bytes;
    std::vector<Line> m_lines;
};
