#pragma once

#include <QList>
#include <QString>

#include "files/FilePath.h"

// The few questions and changes about files that code outside the readers and writers needs,
// made with the name's bytes (FilePath), where QFileInfo and QDir would decode them.
namespace FileSystem {

bool Exists(const FilePath& path);
bool IsFolder(const FilePath& path);
bool IsRegularFile(const FilePath& path);
// Removes a file (not a folder); false when it could not (or was not there).
bool Remove(const FilePath& path);
// Creates the folder and every missing folder above it; true when it exists afterwards.
bool MakeFolders(const FilePath& path);
// The names (last parts) of the files in `folder`, hidden ones included; no folders.
QList<FilePath> FilesIn(const FilePath& folder);

}  // namespace FileSystem

// A new folder made from `pattern` (ending in XXXXXX), removed with the files in it when this
// goes out of scope.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const FilePath& pattern);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool IsValid() const { return !m_path.IsEmpty(); }
    const FilePath& Path() const { return m_path; }
    // Why it could not be made.
    const QString& ErrorString() const { return m_error; }

private:
    FilePath m_path;
    QString m_error;
};
