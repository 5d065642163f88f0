#pragma once

#include <QStringList>

// The commands of vellcomm-cli. Each takes the arguments after its name and returns the exit
// status: 0 success, 1 failure, 2 usage error.
namespace Cli {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kUsage = 2;

int RunExport(const QStringList& args);
int RunReport(const QStringList& args);
int RunImport(const QStringList& args);
int RunDownload(const QStringList& args);
int RunUpload(const QStringList& args);
int RunTestPort(const QStringList& args);
int RunPorts(const QStringList& args);
// plan draws, so it makes its own (GUI, offscreen) application object and takes argv whole.
int RunPlanProgram(int argc, char* argv[]);

// The usage text, printed by --help and after a usage error.
const char* UsageText();

// Prints a usage error and the usage text to standard error; returns kUsage.
int UsageError(const QString& message);

}  // namespace Cli
