/*
 * Keeps up to kMaxFiles recent paths as File1, File2, … in group RecentFiles. Load reads the slots
 * in order and drops empty and repeated paths; Add and Remove read that list, change it, and Store
 * writes back only the slots that differ.
 */
#include "settings/RecentFiles.h"

#include <QFileInfo>

#include "settings/SettingsStore.h"

namespace RecentFiles {

namespace {

QString ValueName(int slot) {
    // Slot 0 is "File1".
    return QStringLiteral("File%1").arg(slot + 1);
}

void Store(const QStringList& files) {
    const QStringList stored = Load();
    for (int slot = 0; slot < kMaxFiles; ++slot) {
        const QString file = slot < files.size() ? files.at(slot) : QString();
        // Unchanged slots are not rewritten; slots past the list's end are set to an empty text.
        if (file != stored.value(slot)) {
            SettingsStore::SaveValue(GroupName(), ValueName(slot), file);
        }
    }
}

}  // namespace

QString GroupName() {
    return QStringLiteral("RecentFiles");
}

QStringList Load() {
    QStringList files;
    for (int slot = 0; slot < kMaxFiles; ++slot) {
        const QString file = SettingsStore::LoadValue(GroupName(), ValueName(slot)).toString();
        if (!file.isEmpty() && !files.contains(file)) {
            files.append(file);
        }
    }
    return files;
}

void Add(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    // An absolute path makes the same file given by different relative paths one entry.
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList files = Load();
    files.removeAll(file);
    files.prepend(file);
    // Moving the file to the front and cutting at kMaxFiles drops the oldest.
    Store(files.mid(0, kMaxFiles));
}

void Remove(const QString& path) {
    QStringList files = Load();
    // Nothing is written when the path was not in the list.
    if (files.removeAll(QFileInfo(path).absoluteFilePath()) > 0) {
        Store(files);
    }
}

}  // namespace RecentFiles
