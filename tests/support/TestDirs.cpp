/*
 * Scope guards for test files and folders. ScopedCurrentDir moves the working directory into its
 * temporary folder and back again. ScopedSettingsFile points VELLCOMM_CONFIG at a file in its own
 * temporary folder and puts back the earlier value, or unsets it. UnwritableSettingsFile creates
 * that file under an overlong name. ReadFileBytes reads a whole file.
 */
#include "support/TestDirs.h"

#include <QFile>

// The old directory is read in the initializer, before the switch, so the destructor can return to
// it.
ScopedCurrentDir::ScopedCurrentDir() : m_previous(QDir::currentPath()) {
    QDir::setCurrent(m_dir.path());
}

ScopedCurrentDir::~ScopedCurrentDir() {
    QDir::setCurrent(m_previous);
}

void ScopedCurrentDir::WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile file(FilePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // If the file cannot be opened, nothing is written and no error is reported.
        file.write(bytes);
    }
}

ScopedSettingsFile::ScopedSettingsFile(const QString& fileName) : m_path(m_dir.filePath(fileName)) {
    // Whether the variable was set is kept apart from its value, so a variable that was set but
    // empty is restored as set, not removed.
    m_hadPrevious = qEnvironmentVariableIsSet("VELLCOMM_CONFIG");
    m_previous = qgetenv("VELLCOMM_CONFIG");
    qputenv("VELLCOMM_CONFIG", m_path.toLocal8Bit());
}

ScopedSettingsFile::~ScopedSettingsFile() {
    if (m_hadPrevious) {
        qputenv("VELLCOMM_CONFIG", m_previous);
    } else {
        qunsetenv("VELLCOMM_CONFIG");
    }
}

UnwritableSettingsFile::UnwritableSettingsFile(const QByteArray& content)
    : ScopedSettingsFile(QString(250, u'v')) {
    QFile file(Path());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(content);
    }
}

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}
