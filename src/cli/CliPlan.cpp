// vellcomm-cli plan: a grid file or raw download file in, a picture of its points out.
#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

#include <cstdio>

#include "cli/CliCommands.h"
#include "convert/GridFile.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "plan/PlanModel.h"
#include "plan/PlanView.h"
#include "plan/render/PlanPainter.h"
#include "plan/render/PlanPicture.h"
#include "text/FileResult.h"
#include "text/TextFile.h"

namespace Cli {

namespace {

constexpr int kMaxSide = 16384;

void PrintError(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

bool ParseSize(const QString& text, QSize* size) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return false;
    }
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    *size = QSize(width, height);
    return true;
}

int RunPlan(const QStringList& args) {
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(UsageText(), stdout);
        return kSuccess;
    }
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption outputOption(QStringLiteral("o"), QStringLiteral("output picture"),
                                          QStringLiteral("OUTPUT"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("picture size"),
                                        QStringLiteral("WxH"), QStringLiteral("1600x1200"));
    const QCommandLineOption noLabelsOption(QStringLiteral("no-labels"),
                                            QStringLiteral("no point numbers or heights"));
    parser.addOptions({outputOption, sizeOption, noLabelsOption});
    if (!parser.parse(QStringList{QStringLiteral("plan")} + args)) {
        return UsageError(parser.errorText());
    }
    if (!parser.isSet(outputOption)) {
        return UsageError(QStringLiteral("plan: -o OUTPUT is required"));
    }
    const QString outputPath = parser.value(outputOption);
    if (PlanPicture::FormatOf(outputPath) == PlanPicture::Format::Unknown) {
        return UsageError(QStringLiteral("plan: OUTPUT must end in .png or .svg"));
    }
    QSize size;
    if (!ParseSize(parser.value(sizeOption), &size)) {
        return UsageError(
            QStringLiteral("plan: --size must be WIDTHxHEIGHT, each 1 to %1").arg(kMaxSide));
    }
    const QStringList inputs = parser.positionalArguments();
    if (inputs.size() != 1) {
        return UsageError(QStringLiteral("plan: exactly one INPUT file is needed"));
    }
    const QString inputPath = inputs.constFirst();
    if (QFileInfo(inputPath).canonicalFilePath() == QFileInfo(outputPath).canonicalFilePath() &&
        QFileInfo::exists(outputPath)) {
        PrintError(QStringLiteral("plan: OUTPUT is the same file as INPUT: %1").arg(outputPath));
        return kFailure;
    }

    // The input reads as the Open button reads it: a fresh grid, reset, then the file's lines.
    QByteArray content;
    const FileResult read = TextFile::ReadAll(inputPath, &content);
    if (!read.Ok()) {
        PrintError(FileMessages::WithPath(read));
        return kFailure;
    }
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    GridFile::Load(content, grid);

    const PlanModel model(grid);
    PlanView view;
    view.SetSize(size);
    view.Fit(model.Extent());
    PlanStyle style;
    style.labels = !parser.isSet(noLabelsOption);
    const FileResult saved = PlanPicture::Save(outputPath, model, view, style);
    if (!saved.Ok()) {
        PrintError(FileMessages::WithPath(saved));
        return kFailure;
    }
    QString summary = QStringLiteral("%1: %2 points")
                          .arg(QFileInfo(outputPath).absoluteFilePath())
                          .arg(model.Count());
    if (model.LeftOut() > 0) {
        summary += QStringLiteral(", ") + PlanPicture::LeftOutText(model.LeftOut());
    }
    std::printf("%s\n", summary.toLocal8Bit().constData());
    return kSuccess;
}

}  // namespace

int RunPlanProgram(int argc, char* argv[]) {
    // Drawing text needs a GUI application; it draws offscreen whatever display there is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Starting the platform may complain about a desktop session there is none of; standard
    // error is for the command's own messages.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();  // the program
    args.removeFirst();  // "plan"
    return RunPlan(args);
}

}  // namespace Cli
