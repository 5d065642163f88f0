// vellcomm-cli plan: a grid file or raw download file in, a picture of its points out.
#include "cli/CliPlan.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "cli/CliOutput.h"
#include "files/FilePath.h"
#include "files/FileResult.h"
#include "grid/GridModel.h"
#include "plan/PlanModel.h"
#include "plan/PlanView.h"
#include "plan/render/PlanPainter.h"
#include "plan/render/PlanPicture.h"

namespace Cli {

namespace {

// The largest width or height --size accepts, in pixels. The usage error text quotes it too.
constexpr int kMaxSide = 16384;

bool ParseSize(const QString& text, QSize* size) {
    // One to five digits per side can reach 99999, so the check below caps each side.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return false;
    }
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    // The pattern lets zero through, as in "0x10", and this check refuses it, as it refuses 20000.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    *size = QSize(width, height);
    return true;
}

}  // namespace

int RunPlan(const Arguments& args) {
    const QString outputPath = args.Value("o");
    // This is checked before the input is read, so a wrong extension fails at once.
    if (PlanPicture::FormatOf(outputPath) == PlanPicture::Format::Unknown) {
        return UsageError(QStringLiteral("plan: OUTPUT must end in .png or .svg"));
    }
    QSize size;
    if (!ParseSize(args.Value("size", QStringLiteral("1600x1200")), &size)) {
        return UsageError(
            QStringLiteral("plan: --size must be WIDTHxHEIGHT, each 1 to %1").arg(kMaxSide));
    }
    // constFirst assumes the parser left at least one positional argument.
    const QString inputPath = args.Positional().constFirst();
    if (RefuseSameFile(inputPath, outputPath)) {
        return kFailure;
    }
    GridModel grid;
    if (!ReadGridFile(inputPath, grid)) {
        return kFailure;
    }

    const PlanModel model(grid);
    PlanView view;
    view.SetSize(size);
    view.Fit(model.Extent());
    PlanStyle style;
    style.labels = !args.IsSet("no-labels");
    const FileResult saved = PlanPicture::Save(outputPath, model, view, style);
    if (!saved.Ok()) {
        PrintError(FileMessages::WithPath(saved));
        return kFailure;
    }
    QString summary = QStringLiteral("%1: %2 points")
                          .arg(FilePath(outputPath).Absolute().ToQString())
                          .arg(model.Count());
    // Left-out points are named only when there are any, so a complete picture prints just "PATH:
    // N points".
    if (model.LeftOut() > 0) {
        summary += QStringLiteral(", ") + PlanPicture::LeftOutText(model.LeftOut());
    }
    PrintOut(summary);
    return kSuccess;
}

std::unique_ptr<QCoreApplication> MakeDrawingApplication(int& argc, char* argv[]) {
    // Drawing text needs a GUI application; it draws offscreen whatever display there is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Starting the platform may complain about a desktop session there is none of; standard
    // error is for the command's own messages.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Building the application starts the platform plugin, so the silent handler brackets only
    // this line. The previous handler is restored afterwards, so later Qt messages still reach it.
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return app;
}

}  // namespace Cli
