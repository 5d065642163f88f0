#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliValues.h"
#include "convert/GridFile.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "reports/AngleReport.h"
#include "reports/DistanceAngleReport.h"
#include "text/FileResult.h"
#include "text/TextFile.h"
#include "text/TextFileWriter.h"

namespace Cli {

namespace {

void PrintError(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

// report da|angle INPUT -o OUTPUT: the grid read from INPUT as Open reads it, written as the
// D&A or the angle report.
int RunReport(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Report file."), QStringLiteral("OUTPUT"));
    parser.addOption(output);
    if (!parser.parse(QStringList{QStringLiteral("vellcomm-cli")} + args)) {
        return UsageError(parser.errorText());
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        return UsageError(QStringLiteral("report needs da|angle and one INPUT"));
    }
    const QString kind = positional.at(0);
    if (kind != QLatin1String("da") && kind != QLatin1String("angle")) {
        return UsageError(QStringLiteral("unknown report '%1': da or angle").arg(kind));
    }
    if (!parser.isSet(output) || parser.value(output).isEmpty()) {
        return UsageError(QStringLiteral("report needs -o OUTPUT"));
    }

    const QString inputPath = positional.at(1);
    if (SameFile(inputPath, parser.value(output))) {
        PrintError(QStringLiteral("The output is the same file as the input: %1\nNothing "
                                  "written; choose another output.")
                       .arg(parser.value(output)));
        return kFailure;
    }
    QByteArray content;
    const FileResult read = TextFile::ReadAll(inputPath, &content);
    if (!read.Ok()) {
        PrintError(FileMessages::WithPath(read));
        return kFailure;
    }
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    GridFile::Load(content, grid);
    const QString report =
        kind == QLatin1String("da") ? DistanceAngleReport::Format(grid) : AngleReport::Format(grid);

    const QString outputPath = parser.value(output);
    const FileResult written = TextFileWriter::Write(outputPath, report);
    if (!written.Ok()) {
        PrintError(FileMessages::For(written));
        return kFailure;
    }
    std::printf("%lld records written to %s\n", static_cast<long long>(report.count(u'\n')),
                outputPath.toLocal8Bit().constData());
    return kSuccess;
}

}  // namespace Cli
