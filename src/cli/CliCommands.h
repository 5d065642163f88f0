#pragma once

#include <vector>

#include "cli/CliOptions.h"

// The commands of vellcomm-cli. Each runs with the arguments the parser read by its
// declaration (CliCommandTable.cpp) and returns the exit status: 0 success, 1 failure, 2 usage
// error.
namespace Cli {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kUsage = 2;

int RunExport(const Arguments& args);
int RunReport(const Arguments& args);
int RunImport(const Arguments& args);
int RunDownload(const Arguments& args);
int RunUpload(const Arguments& args);
int RunTestPort(const Arguments& args);
int RunPorts(const Arguments& args);
int RunPlan(const Arguments& args);
int RunCheck(const Arguments& args);
int RunDoctor(const Arguments& args);

// Every command, in the order the usage text lists them.
const std::vector<Command>& Commands();
// The command of that name; null for none.
const Command* FindCommand(const QString& name);

}  // namespace Cli
