// Every command of vellcomm-cli with its options and positional arguments. A new command is a
// row here and a Run function; a new option is an Option in its command's row (or, when
// commands share it, a constant in CliOptions.h).
#include <vector>

#include "cli/CliCommands.h"

namespace Cli {

namespace {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"export",
         {Required(kLayoutOption),
          {"separator", nullptr, "NAME"},
          {"codes", nullptr, "FILE"},
          {"crs", nullptr, "EPSG:N|local"},
          Required(kOutputOption)},
         1,
         1,
         "export: exactly one INPUT file is needed",
         RunExport},
        {"report",
         {Required(kOutputOption)},
         2,
         2,
         "report needs da|angle and one INPUT",
         RunReport},
        {"import",
         {Required(kLayoutOption), Required(kOutputOption)},
         1,
         1,
         "import needs one INPUT",
         RunImport},
        {"download",
         {kPortOption,
          kDeviceOption,
          kBaudOption,
          kDataBitsOption,
          kParityOption,
          kStopBitsOption,
          kOutputOption,
          {"timeout", nullptr, "SECONDS"}},
         0,
         0,
         "download takes no file argument (use -o FILE)",
         RunDownload},
        {"upload",
         {kPortOption, kDeviceOption, kBaudOption, kDataBitsOption, kParityOption, kStopBitsOption},
         1,
         1,
         "upload wants exactly one FILE",
         RunUpload},
        {"test-port",
         {kPortOption, kDeviceOption},
         0,
         0,
         "test-port: unexpected argument '%1'",
         RunTestPort},
        {"ports", {}, 0, 0, "ports: unexpected argument '%1'", RunPorts},
        {"plan",
         {Required(kOutputOption), {"size", nullptr, "WxH"}, {"no-labels"}},
         1,
         1,
         "plan: exactly one INPUT file is needed",
         RunPlan,
         /*draws=*/true},
        {"check",
         {{"json"},
          {"tolerance-xy", nullptr, "METRES"},
          {"tolerance-z", nullptr, "METRES"},
          {"max-distance", nullptr, "METRES"},
          {"min-height", nullptr, "METRES"},
          {"max-height", nullptr, "METRES"}},
         1,
         1,
         "check: exactly one INPUT file is needed",
         RunCheck},
        {"doctor",
         {kPortOption, kDeviceOption, {"bundle", nullptr, "FILE.tar.gz"}},
         0,
         0,
         "doctor: unexpected argument '%1'",
         RunDoctor},
    };
    return commands;
}

}  // namespace

const Command* FindCommand(const QString& name) {
    for (const Command& command : Commands()) {
        if (name == QLatin1String(command.name)) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace Cli
