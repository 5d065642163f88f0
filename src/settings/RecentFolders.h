#pragma once

#include <QString>

// The folder each kind of file was last chosen in, kept in the settings file under a group of
// its own ("RecentFolders"), so every file chooser starts where its kind of file was last
// opened or saved: else in the default save folder, else in the home folder.
namespace RecentFolders {

enum class Kind {
    GridFile,
    DownloadFile,
    UploadFile,
    CoordinateExport,
    Report,
    CoordinateImport,
    Picture
};

QString GroupName();
QString ValueName(Kind kind);

// The first of: the remembered folder, the default save folder, the home folder, that exists.
QString StartFolder(Kind kind);
// Remembers the folder of `chosenPath`; quietly does nothing when the file cannot be written
// (a convenience never worth a message). The choosers that use both are in
// settings/ui/RecentFolderChoosers.h.
void Remember(Kind kind, const QString& chosenPath);

}  // namespace RecentFolders
