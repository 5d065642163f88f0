#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A temporary folder that is also the current directory while the object lives, so the
// interface text file and vellConfig.ini of a test are looked up there.
class ScopedCurrentDir {
public:
    ScopedCurrentDir();
    ~ScopedCurrentDir();
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }
    // Writes a file in the folder with exactly these bytes.
    void WriteFile(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Points VELLCOMM_CONFIG at a settings file in a fresh temporary folder while the object lives.
class ScopedSettingsFile {
public:
    ScopedSettingsFile() : ScopedSettingsFile(QStringLiteral("VellComm.conf")) {}
    explicit ScopedSettingsFile(const QString& fileName);
    ~ScopedSettingsFile();
    ScopedSettingsFile(const ScopedSettingsFile&) = delete;
    ScopedSettingsFile& operator=(const ScopedSettingsFile&) = delete;

    QString Path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// A settings file holding `content` that can be read but never replaced, even by root: its name
// is so long that the temporary file written beside it (name + ".XXXXXX") exceeds the 255-byte
// limit of a file name.
class UnwritableSettingsFile : public ScopedSettingsFile {
public:
    explicit UnwritableSettingsFile(const QByteArray& content);
};

// Reads a whole file's bytes (empty when it cannot be read).
QByteArray ReadFileBytes(const QString& path);
