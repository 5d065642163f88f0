#pragma once

#include <QString>
#include <QStringList>

// The GUI's own command line: `vellcomm [FILE]`, `--help`, `--version`. Read before the window
// exists, so help and version print without a display.
namespace CommandLine {

struct Request {
    enum class Action { Run, PrintHelp, PrintVersion, UsageError };
    Action action = Action::Run;
    QString file;   // Run: the file to open at start; empty for none
    QString error;  // UsageError: what was wrong
};

// `arguments` without the program name. A file manager may hand over several files (%F): the
// first is opened, as the grid holds one file.
Request Parse(const QStringList& arguments);

QString HelpText();
QString VersionText();

}  // namespace CommandLine
