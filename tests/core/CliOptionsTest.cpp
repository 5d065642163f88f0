// Every command reads its options by the same rules: the same faulty forms give the same usage
// error (exit 2, the usage text), and --help or -h anywhere prints the usage (exit 0).
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "support/CliRun.h"
#include "support/TestDirs.h"

namespace {

struct CommandRow {
    const char* name;
    const char* valued;  // an option of the command that takes a value; null for none
};

// plan starts a GUI application: it must parse as the others do.
const CommandRow kCommands[] = {
    {"export", "--layout"}, {"report", "-o"},       {"import", "--layout"},
    {"download", "--port"}, {"upload", "--device"}, {"test-port", "--device"},
    {"ports", nullptr},     {"plan", "--size"},
};

struct FormCase {
    std::string name;
    QStringList args;  // after the command's name
    int exitCode;
    QByteArray errStart;  // what standard error starts with; empty: nothing at all
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<FormCase> Forms() {
    std::vector<FormCase> forms;
    for (const CommandRow& command : kCommands) {
        const std::string prefix = std::string(command.name) + "_";
        const auto add = [&](const char* form, const QStringList& args, int exitCode,
                             const QByteArray& message) {
            std::string name = prefix + form;
            std::replace(name.begin(), name.end(), '-', '_');
            forms.push_back(
                {name, QStringList{command.name} + args, exitCode,
                 message.isEmpty() ? QByteArray() : "vellcomm-cli: " + message + "\nUsage:\n"});
        };
        // Help wins over anything else on the line.
        add("Help", {"--bogus", "--help"}, 0, {});
        add("ShortHelp", {"-h", "stray", "words", "here"}, 0, {});
        add("Unknown", {"--bogus", "1"}, 2, "Unknown option 'bogus'.");
        add("UnknownShort", {"-q"}, 2, "Unknown option 'q'.");
        if (command.valued != nullptr) {
            const QString option = command.valued;
            const QByteArray shown = command.valued;
            add("MissingValue", {option}, 2, "Missing value after '" + shown + "'.");
            add("EmptyValue", {option, ""}, 2, "Missing value after '" + shown + "'.");
            add("Repeated", {option, "7", option, "7"}, 2,
                "Option '" + shown + "' given more than once.");
        }
    }
    return forms;
}

class CliOptions : public ::testing::TestWithParam<FormCase> {
protected:
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
};

TEST_P(CliOptions, BehaveAlikeInEveryCommand) {
    const FormCase& c = GetParam();
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    if (c.exitCode == 0) {
        EXPECT_TRUE(run.out.startsWith("Usage:\n")) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    } else {
        EXPECT_TRUE(run.err.startsWith(c.errStart)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliOptions, ::testing::ValuesIn(Forms()),
                         [](const auto& test) { return test.param.name; });

// The usage text is built from the command table; scripts and the man page know it by heart.
TEST(CliUsage, HelpPrintsTheWholeUsageText) {
    const CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(),
              "Usage:\n"
              "  vellcomm-cli export --layout N|dxf-cad|geojson|landxml|csv|gpkg|shp|kml\n"
              "                      [--separator comma|space|tab] [--crs EPSG:N|local]\n"
              "                      [--codes FILE] INPUT -o OUTPUT\n"
              "  vellcomm-cli report da|angle INPUT -o OUTPUT\n"
              "  vellcomm-cli import --layout N INPUT -o OUTPUT\n"
              "  vellcomm-cli download [--port N | --device PATH] [-o FILE] [--timeout SECONDS]\n"
              "                        [--baud B] [--data-bits 7|8] [--parity none|odd|even]\n"
              "                        [--stop-bits 1|1.5|2]\n"
              "  vellcomm-cli upload [--port N | --device PATH] FILE\n"
              "                      [--baud B] [--data-bits 7|8] [--parity none|odd|even]\n"
              "                      [--stop-bits 1|1.5|2]\n"
              "  vellcomm-cli test-port [--port N | --device PATH]\n"
              "  vellcomm-cli ports\n"
              "  vellcomm-cli plan INPUT -o OUTPUT.png|OUTPUT.svg [--size WxH] [--no-labels]\n"
              "  vellcomm-cli check INPUT [--json] [--tolerance-xy M] [--tolerance-z M]\n"
              "                     [--max-distance M] [--min-height M] [--max-height M]\n"
              "  vellcomm-cli doctor [--port N | --device PATH] [--bundle FILE.tar.gz]\n"
              "  vellcomm-cli --help | --version\n");
}

// Too many positional arguments is a usage error in every command, whatever else is missing.
TEST(CliPositionals, TooManyIsAUsageErrorEverywhere) {
    ScopedCurrentDir dir;
    for (const CommandRow& command : kCommands) {
        SCOPED_TRACE(command.name);
        const CliRun run = RunCli({command.name, "a", "b", "c", "-o", "out.txt"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith("vellcomm-cli: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("\nUsage:\n"));
        EXPECT_FALSE(QFile::exists(dir.FilePath("out.txt")));
    }
}

// The forms the parser takes for a value: attached with "=", attached to a short option, and
// everything after "--" as a positional argument, even when it looks like an option.
TEST(CliValueForms, AttachedValuesAndTheEndOfOptions) {
    ScopedCurrentDir dir;
    dir.WriteFile("-in.raw", "A,4,1010,2010,51\r\n");
    const CliRun run = RunCli({"export", "--layout=1", "-oout.txt", "--", "-in.raw"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(ReadFileBytes(dir.FilePath("out.txt")), "4,1010,2010,51,\r\n");
}

}  // namespace
