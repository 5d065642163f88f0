#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A file's name as the system knows it: bytes. A name need not be UTF-8 (GBK names come from
// Windows shares and old USB sticks), and QString turns such bytes into U+FFFD, after which the
// file cannot be opened or another one is written. Every file operation takes a FilePath and
// hands its bytes to the system as they are.
//
// Where a name travels as a QString (command-line arguments, results, messages), it is carried
// losslessly: valid UTF-8 decoded as usual, every other byte as the lone surrogate U+DC80 + byte,
// which no valid name decodes to. A FilePath made from such a QString has the original bytes
// again; a name from a file dialog (valid Unicode) is simply its UTF-8.
class FilePath {
public:
    FilePath() = default;
    // Implicit on purpose: names from dialogs and carried names convert exactly.
    FilePath(const QString& name);  // NOLINT(google-explicit-constructor)

    // The bytes as the system gave them (argv, a folder listing, an environment variable).
    static FilePath FromBytes(QByteArrayView bytes);

    // The carried form of `bytes`, and the bytes of a carried form.
    static QString Carry(QByteArrayView bytes);
    static QByteArray Uncarry(QStringView carried);

    // How a message names a carried name: valid text as it is, every byte that is not valid
    // UTF-8 as \xB2, so the message names the file unambiguously and prints cleanly.
    static QString Display(QStringView carried);

    const QByteArray& Bytes() const { return m_bytes; }
    // For system calls: NUL-terminated.
    const char* Native() const { return m_bytes.constData(); }
    bool IsEmpty() const { return m_bytes.isEmpty(); }

    QString ToQString() const { return Carry(m_bytes); }
    QString Display() const { return Display(ToQString()); }

    // The folder part ("." for a bare name, "/" for a name at the root) and the last part.
    FilePath Parent() const;
    FilePath FileName() const;
    // `name` below this folder, joined with one '/'.
    FilePath Join(const FilePath& name) const;
    // Relative names joined to the current folder, cleaned of "./", "//" and "..".
    FilePath Absolute() const;
    // The current folder's own bytes (QDir::currentPath would decode them).
    static FilePath CurrentFolder();

    friend bool operator==(const FilePath& a, const FilePath& b) { return a.m_bytes == b.m_bytes; }

private:
    QByteArray m_bytes;
};
