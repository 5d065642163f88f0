/*
 * Reads a grid file and writes one of two reports from it, chosen by the first positional
 * argument. The report kind is checked first, then that input and output are not the same file,
 * then the grid is read and the report written. Any failure returns the usage status or kFailure,
 * and success prints the record count and the output path.
 */
#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "cli/CliOutput.h"
#include "files/FileResult.h"
#include "grid/GridModel.h"
#include "reports/AngleReport.h"
#include "reports/DistanceAngleReport.h"

namespace Cli {

// report da|angle INPUT -o OUTPUT: the grid read from INPUT as Open reads it, written as the
// D&A or the angle report.
int RunReport(const Arguments& args) {
    // Both at(0) and at(1) assume the parser left at least two positional arguments.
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
    const ReportFile::Written written = kind == QLatin1String("da")
                                            ? DistanceAngleReport::WriteFile(grid, outputPath)
                                            : AngleReport::WriteFile(grid, outputPath);
    if (!written.file.Ok()) {
        PrintError(FileMessages::For(written.file));
        return kFailure;
    }
    PrintOut(QStringLiteral("%1 records written to %2").arg(written.lines).arg(outputPath));
    return kSuccess;
}

}  // namespace Cli
