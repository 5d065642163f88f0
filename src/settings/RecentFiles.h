#pragma once

#include <QString>
#include <QStringList>

// The files last opened or saved as the grid's document (File > Recent files), newest first,
// kept in the settings file under a group of their own ("RecentFiles", values File1..File8).
namespace RecentFiles {

inline constexpr int kMaxFiles = 8;

QString GroupName();

QStringList Load();
// Puts `path` first (once) and keeps the newest kMaxFiles; quietly does nothing when the file
// cannot be written (a convenience never worth a message).
void Add(const QString& path);
// Drops `path`, for a recent file that no longer opens.
void Remove(const QString& path);

}  // namespace RecentFiles
