#pragma once

#include <QByteArray>
#include <QString>

// Where vellcomm-cli's texts go: the summary to standard output, errors and progress to
// standard error.
namespace Cli {

// The usage text, printed by --help and after a usage error.
const char* UsageText();

// Prints an error to standard error: the text as it is (the system's own text where it has
// one), on its own line, after ending a progress line.
void PrintError(const QString& text);

// Prints a line of the summary to standard output.
void PrintOut(const QString& text);

// The bytes to print for `text`: file names carried with bytes that are not UTF-8 show them as
// \xB2 (FilePath::Display); on a terminal, control characters (ESC, BEL, ...) that came
// with the data are shown as ^[, ^G, ... so they never steer the terminal; elsewhere unchanged.
QByteArray ForTerminal(const QString& text, bool terminal);

// Prints "vellcomm-cli: <message>" and the usage text as an error; returns the usage status.
int UsageError(const QString& message);

// Prints that memory ran out during `command` (may be null). Allocates nothing.
void PrintOutOfMemory(const char* command);

// Writes `text` over the current line of standard error, only when it is a terminal.
void ShowProgress(const QString& text);
// Ends the progress line, if one was shown.
void EndProgress();

}  // namespace Cli
