#pragma once

#include <QString>

#include "platform/Desktop.h"
#include "settings/RecentFolders.h"

namespace RecentFolders {

// The desktop's choosers, started in the kind's folder; a chosen file's folder is remembered.
QString ChooseSaveFile(Desktop& desktop, Kind kind, Desktop::FileDialogRequest request);
QString ChooseOpenFile(Desktop& desktop, Kind kind, Desktop::FileDialogRequest request);

}  // namespace RecentFolders
