// Every command of vellcomm-cli with its options and positional arguments. A new command is a
// row here and a Run function; a new option is an Option in its command's row (or, when
// commands share it, a constant in CliOptions.h).
#include <vector>

#include "cli/CliCommands.h"

namespace Cli {

namespace {

// A function-local static, built on the first call and kept until exit, so the pointers
// FindCommand returns stay valid. Each row follows Command's field order: name, usage lines,
// options, min and max positional count, positional error, run function and, for plan only, draws.
const std::vector<Command>& AllCommands() {
    // The counts are exact ranges: "report" takes 2 to 2 (da|angle and INPUT), download 0 to 0.
    // When too many positionals are given, the parser puts the first extra one in place of "%1"; a
    // message without "%1", such as export's, is printed unchanged.
    static const std::vector<Command> commands = {
        {"export",
         {"--layout N|dxf-cad|geojson|landxml|csv|gpkg|shp|kml",
          "[--separator comma|space|tab] [--crs EPSG:N|local]", "[--codes FILE] INPUT -o OUTPUT"},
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
         {"da|angle INPUT -o OUTPUT"},
         {Required(kOutputOption)},
         2,
         2,
         "report needs da|angle and one INPUT",
         RunReport},
        {"import",
         {"--layout N INPUT -o OUTPUT"},
         {Required(kLayoutOption), Required(kOutputOption)},
         1,
         1,
         "import needs one INPUT",
         RunImport},
        {"download",
         {"[--port N | --device PATH] [-o FILE] [--timeout SECONDS]",
          "[--baud B] [--data-bits 7|8] [--parity none|odd|even]", "[--stop-bits 1|1.5|2]"},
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
         {"[--port N | --device PATH] FILE",
          "[--baud B] [--data-bits 7|8] [--parity none|odd|even]", "[--stop-bits 1|1.5|2]"},
         {kPortOption, kDeviceOption, kBaudOption, kDataBitsOption, kParityOption, kStopBitsOption},
         1,
         1,
         "upload wants exactly one FILE",
         RunUpload},
        {"test-port",
         {"[--port N | --device PATH]"},
         {kPortOption, kDeviceOption},
         0,
         0,
         "test-port: unexpected argument '%1'",
         RunTestPort},
        {"ports", {}, {}, 0, 0, "ports: unexpected argument '%1'", RunPorts},
        {"plan",
         {"INPUT -o OUTPUT.png|OUTPUT.svg [--size WxH] [--no-labels]"},
         {Required(kOutputOption), {"size", nullptr, "WxH"}, {"no-labels"}},
         1,
         1,
         "plan: exactly one INPUT file is needed",
         RunPlan,
         /*draws=*/true},
        {"check",
         {"INPUT [--json] [--tolerance-xy M] [--tolerance-z M]",
          "[--max-distance M] [--min-height M] [--max-height M]"},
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
         {"[--port N | --device PATH] [--bundle FILE.tar.gz]"},
         {kPortOption, kDeviceOption, {"bundle", nullptr, "FILE.tar.gz"}},
         0,
         0,
         "doctor: unexpected argument '%1'",
         RunDoctor},
    };
    // The rows' order is the order Commands() hands out and the usage text follows.
    return commands;
}

}  // namespace

const std::vector<Command>& Commands() {
    return AllCommands();
}

// A linear scan with an exact, case-sensitive comparison of the whole name: "check" finds its row,
// while "Check" or "chec" gives null.
const Command* FindCommand(const QString& name) {
    for (const Command& command : AllCommands()) {
        if (name == QLatin1String(command.name)) {
            return &command;
        }
    }
    // No row matched; the caller decides what to report.
    return nullptr;
}

}  // namespace Cli
