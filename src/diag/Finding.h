#pragma once

#include <QList>
#include <QString>

// One result of the link diagnosis: what was looked at, what was found and, for a problem, the
// one thing to do about it.
struct Finding {
    enum class Level { Ok, Note, Problem };

    Level level = Level::Ok;
    QString check;  // "device", "permission", "brltty", "modemmanager", "holders", "lock",
                    // "download", "settings"
    QString text;
    QString fix;  // empty when there is nothing to do; for a note, what to compare or know

    // "problem  permission: /dev/ttyUSB0 belongs to ...  Fix: sudo usermod -aG dialout ann, ..."
    // (a note's fix follows without "Fix:")
    QString Line() const;
    // "ok", "note" or "problem".
    static QString LevelName(Level level);
};

namespace Findings {

bool AnyProblem(const QList<Finding>& findings);
// One line per finding.
QString Text(const QList<Finding>& findings);

}  // namespace Findings
