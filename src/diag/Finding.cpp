/*
 * Formats findings as report lines: one padded level column, the check name, the text and, when
 * present, the fix, plus a scan for any problem.
 */
#include "diag/Finding.h"

QString Finding::LevelName(Level level) {
    switch (level) {
        case Level::Ok:
            return QStringLiteral("ok");
        case Level::Note:
            return QStringLiteral("note");
        case Level::Problem:
            return QStringLiteral("problem");
    }
    return {};
}

QString Finding::Line() const {
    // leftJustified(9) pads the level so check names line up: "ok" gets seven spaces, "problem"
    // two.
    QString line = LevelName(level).leftJustified(9) + check + QStringLiteral(": ") + text;
    if (!fix.isEmpty()) {
        // Only a problem's fix gets the "Fix:" label.
        line += (level == Level::Problem ? QStringLiteral("  Fix: ") : QStringLiteral("  ")) + fix;
    }
    return line;
}

namespace Findings {

bool AnyProblem(const QList<Finding>& findings) {
    for (const Finding& finding : findings) {
        if (finding.level == Finding::Level::Problem) {
            return true;
        }
    }
    return false;
}

QString Text(const QList<Finding>& findings) {
    QString text;
    for (const Finding& finding : findings) {
        text += finding.Line() + u'\n';
    }
    return text;
}

}  // namespace Findings
