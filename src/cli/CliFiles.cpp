#include "cli/CliFiles.h"

#include <QByteArray>

#include "cli/CliOutput.h"
#include "cli/CliValues.h"
#include "convert/GridFile.h"
#include "files/FileResult.h"
#include "files/TextFileReader.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"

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
    const FileResult read = TextFileReader::ReadAll(path, &content);
    if (!read.Ok()) {
        PrintError(FileMessages::WithPath(read));
        return false;
    }
    GridLayout::ClearAndReset(grid);
    GridFile::Load(content, grid);
    return true;
}

}  // namespace Cli
