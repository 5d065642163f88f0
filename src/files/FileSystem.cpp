/*
 * Answers questions about files and changes them through stat, unlink, mkdir and readdir, using
 * the name's raw bytes; an empty name counts as absent. TemporaryFolder makes its folder with
 * mkdtemp and, when destroyed, removes the regular files in it and then the folder.
 */
#include "files/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSystem {

namespace {

// stat follows links, so a link to a folder counts as a folder.
bool StatOf(const FilePath& path, struct stat* info) {
    return !path.IsEmpty() && ::stat(path.Native(), info) == 0;
}

}  // namespace

bool Exists(const FilePath& path) {
    struct stat info {};
    return StatOf(path, &info);
}

bool IsFolder(const FilePath& path) {
    struct stat info {};
    return StatOf(path, &info) && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const FilePath& path) {
    struct stat info {};
    return StatOf(path, &info) && S_ISREG(info.st_mode);
}

bool Remove(const FilePath& path) {
    return !path.IsEmpty() && ::unlink(path.Native()) == 0;
}

bool MakeFolders(const FilePath& path) {
    if (path.IsEmpty() || IsFolder(path)) {
        return !path.IsEmpty();
    }
    const FilePath parent = path.Parent();
    // Recursion stops where Parent gives the same name back, as for "/" or "."; for a/b/c it makes
    // a, then a/b, then a/b/c.
    if (!(parent == path) && !MakeFolders(parent)) {
        return false;
    }
    // EEXIST is success only when a folder is there, such as one made meanwhile; a file of that
    // name gives false.
    return ::mkdir(path.Native(), 0777) == 0 || (errno == EEXIST && IsFolder(path));
}

QList<FilePath> FilesIn(const FilePath& folder) {
    QList<FilePath> names;
    DIR* dir = ::opendir(folder.Native());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const FilePath name = FilePath::FromBytes(entry->d_name);
        // "." and ".." are folders, so they drop out here.
        if (IsRegularFile(folder.Join(name))) {
            names.append(name);
        }
    }
    ::closedir(dir);
    return names;
}

}  // namespace FileSystem

TemporaryFolder::TemporaryFolder(const FilePath& pattern) {
    QByteArray name = pattern.Bytes();
    // mkdtemp replaces the XXXXXX in name itself, so name then holds the folder that was made.
    if (::mkdtemp(name.data()) == nullptr) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_path = FilePath::FromBytes(name);
}

TemporaryFolder::~TemporaryFolder() {
    if (!IsValid()) {
        return;
    }
    for (const FilePath& name : FileSystem::FilesIn(m_path)) {
        FileSystem::Remove(m_path.Join(name));
    }
    ::rmdir(m_path.Native());
}
