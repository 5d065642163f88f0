// vellcomm-cli check: the survey checks over a grid file or raw download file.
#include <cmath>
#include <cstdio>

#include "checks/CheckTolerances.h"
#include "checks/SurveyChecks.h"
#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "cli/CliOutput.h"
#include "grid/GridModel.h"

namespace Cli {

namespace {

// Pairs an option name with a pointer to the CheckTolerances member it overrides, so that one loop
// can parse and store all five options through `tolerances.*option.value`.
struct ToleranceOption {
    const char* name;
    double CheckTolerances::*value;
};

// The options that stand in for the stored [Checks] values, one each.
constexpr ToleranceOption kToleranceOptions[] = {
    {"tolerance-xy", &CheckTolerances::horizontal},  {"tolerance-z", &CheckTolerances::height},
    {"max-distance", &CheckTolerances::maxDistance}, {"min-height", &CheckTolerances::minHeight},
    {"max-height", &CheckTolerances::maxHeight},
};

}  // namespace

// Works in a fixed order: stored tolerances, then each given option checked and applied, then the
// min/max check, and only then the input file is read, checked and printed. Any bad option returns
// a usage error before the file is opened.
int RunCheck(const Arguments& args) {
    // The stored values, each given option in its place.
    CheckTolerances tolerances = CheckSettings::Load();
    for (const ToleranceOption& option : kToleranceOptions) {
        if (!args.IsSet(option.name)) {
            continue;
        }
        bool isNumber = false;
        const double value = args.Value(option.name).toDouble(&isNumber);
        if (!isNumber || !std::isfinite(value) || value < 0) {
            return UsageError(QStringLiteral("check: --%1 must be a number of metres, 0 or more")
                                  .arg(QLatin1String(option.name)));
        }
        // Writes through the member pointer: for "tolerance-z" this sets tolerances.height.
        tolerances.*option.value = value;
    }
    // Asked only after every override is in place, so a given --max-height is judged together with
    // a stored minimum as well as a given one.
    if (!CheckSettings::Valid(tolerances)) {
        return UsageError(QStringLiteral("check: --min-height must not be above --max-height"));
    }
    GridModel grid;
    // The parser enforces exactly one positional for check, so constFirst never reads an empty
    // list. ReadGridFile prints its own error.
    if (!ReadGridFile(args.Positional().constFirst(), grid)) {
        return kFailure;
    }

    const SurveyChecks::Report report = SurveyChecks::Run(grid, tolerances);
    if (args.IsSet("json")) {
        const QByteArray json = SurveyChecks::ToJson(report);
        // Raw bytes, with no local 8-bit conversion and no added newline.
        std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
    } else {
        for (const SurveyChecks::Finding& finding : report.findings) {
            // A finding on one row reads "SEVERITY: row ROWS: text"; any other count uses "rows".
            const QString line =
                QStringLiteral("%1: %2 %3: %4")
                    .arg(QLatin1String(SurveyChecks::SeverityName(finding.severity)),
                         finding.rows.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"),
                         SurveyChecks::RowsText(finding.rows), finding.text);
            std::printf("%s\n", line.toLocal8Bit().constData());
        }
        std::printf("%s\n", SurveyChecks::StatusText(report).toLocal8Bit().constData());
    }
    // Only Error findings give status 1; findings of any other severity still exit 0.
    return report.Count(SurveyChecks::Severity::Error) > 0 ? kFailure : kSuccess;
}

}  // namespace Cli
