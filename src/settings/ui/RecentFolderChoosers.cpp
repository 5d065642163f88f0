/*
 * Wraps the desktop's save and open choosers: each starts in the folder remembered for the kind,
 * and the returned path is passed to Remember before it is returned.
 */
#include "settings/ui/RecentFolderChoosers.h"

namespace RecentFolders {

QString ChooseSaveFile(Desktop& desktop, Kind kind, Desktop::FileDialogRequest request) {
    request.startFolder = StartFolder(kind);
    QString chosen = desktop.ChooseSaveFile(request);
    Remember(kind, chosen);
    return chosen;
}

QString ChooseOpenFile(Desktop& desktop, Kind kind, Desktop::FileDialogRequest request) {
    request.startFolder = StartFolder(kind);
    QString chosen = desktop.ChooseOpenFile(request);
    Remember(kind, chosen);
    return chosen;
}

}  // namespace RecentFolders
