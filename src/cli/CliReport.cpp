#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "cli/CliOutput.h"
#include "files/FileResult.h"
#include "files/TextFileWriter.h"
#include "grid/GridModel.h"
#include "reports/AngleReport.h"
#include "reports/DistanceAngleReport.h"

namespace Cli {

// report da|angle INPUT -o OUTPUT: the grid read from INPUT as Open reads it, written as the
// D&A or the angle report.
int RunReport(const Arguments& args) {
    const QString kind = args.Positional().at(0);
    if (kind != QLatin1String("da") && kind != QLatin1String("angle")) {
        return UsageError(QStringLiteral("unknown report '%1': da or angle").arg(kind));
    }
    const QString inputPath = args.Positional().at(1);
    const QString outputPath = args.Value("o");
    if (RefuseSameFile(inputPath, outputPath)) {
        return kFailure;
    }
    GridModel grid;
    if (!ReadGridFile(inputPath, grid)) {
        return kFailure;
    }
    const QString report =
        kind == QLatin1String("da") ? DistanceAngleReport::Format(grid) : AngleReport::Format(grid);

    const FileResult written = TextFileWriter::Write(outputPath, report);
    if (!written.Ok()) {
        PrintError(FileMessages::For(written));
        return kFailure;
    }
    PrintOut(QStringLiteral("%1 records written to %2").arg(report.count(u'\n')).arg(outputPath));
    return kSuccess;
}

}  // namespace Cli
