#include "cli/CliFiles.h"

#include <QByteArray>

#include "cli/CliOutput.h"
#include "cli/CliValues.h"
#include "convert/GridFile.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "text/TextFile.h"

namespace Cli {

bool RefuseSameFile(const QString& input, const QString& output) {
    if (!SameFile(input, output)) {
        return false;
    }
    PrintError(QStringLiteral("The output is the same file as the input: %1\nNothing "
                              "written; choose another output.")
                   .arg(output));
    return true;
}

bool ReadGridFile(const QString& path, GridModel& grid) {
    QByteArray content;
    if (!TextFile::ReadAll(path, &content)) {
        PrintError(QStringLiteral("Open file failed!\n%1").arg(path));
        return false;
    }
    GridLayout::ClearAndReset(grid);
    GridFile::Load(content, grid);
    return true;
}

}  // namespace Cli
