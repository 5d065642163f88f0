/*
 * Keeps, for each kind of file chooser, the folder last chosen in the "RecentFolders" settings
 * group, and gives back a start folder with fallbacks. ValueName gives each kind its value name,
 * and StartFolder and Remember both read through it, so a kind reads back the name it wrote.
 */
#include "settings/RecentFolders.h"

#include <QDir>
#include <QFileInfo>

#include "settings/SettingsStore.h"

namespace RecentFolders {

QString GroupName() {
    return QStringLiteral("RecentFolders");
}

QString ValueName(Kind kind) {
    switch (kind) {
        case Kind::GridFile:
            return QStringLiteral("GridFile");
        case Kind::DownloadFile:
            return QStringLiteral("DownloadFile");
        case Kind::UploadFile:
            return QStringLiteral("UploadFile");
        case Kind::CoordinateExport:
            return QStringLiteral("CoordinateExport");
        case Kind::Report:
            return QStringLiteral("Report");
        case Kind::CoordinateImport:
            return QStringLiteral("CoordinateImport");
        case Kind::Picture:
            return QStringLiteral("Picture");
    }
    // Reached only when `kind` holds a value outside the listed enumerators, since every listed
    // kind returns inside the switch.
    return QStringLiteral("Other");
}

QString StartFolder(Kind kind) {
    const QVariant remembered = SettingsStore::LoadValue(GroupName(), ValueName(kind));
    // A remembered value that is not string text becomes empty and is skipped, as is a relative
    // path, a deleted folder or a path that is now a file; the default save folder is tried next,
    // then home.
    const QString candidates[] = {
        remembered.typeId() == QMetaType::QString ? remembered.toString() : QString(),
        SettingsStore::LoadDefaultPath()};
    for (const QString& folder : candidates) {
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir()) {
            return folder;
        }
    }
    return QDir::homePath();
}

void Remember(Kind kind, const QString& chosenPath) {
    if (chosenPath.isEmpty()) {
        return;
    }
    // The folder of the chosen file, made absolute: "/home/u/grids/a.grd" gives "/home/u/grids".
    const QString folder = QFileInfo(chosenPath).absolutePath();
    // Writes only when the folder changed, so choosing again in the same folder leaves the
    // settings file untouched.
    if (SettingsStore::LoadValue(GroupName(), ValueName(kind)).toString() != folder) {
        SettingsStore::SaveValue(GroupName(), ValueName(kind), folder);
    }
}

}  // namespace RecentFolders
