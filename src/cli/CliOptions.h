#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// The one command-line parser of vellcomm-cli. Each command declares its options and how many
// positional arguments it takes; the parser gives every command the same rules:
//   --name VALUE, --name=VALUE, -o VALUE, -oVALUE; "--" ends the options;
//   --help or -h anywhere before "--" asks for the usage;
//   an unknown option, a missing or empty value, a value after a switch, an option given twice,
//   a required option left out and too few or too many positional arguments are usage errors.
namespace Cli {

struct Option {
    const char* name;             // "layout" is --layout; a single letter "o" is -o
    const char* alias = nullptr;  // a second long name ("output" for -o)
    const char* value = nullptr;  // what it takes, as the usage names it; none for a switch
    bool required = false;
};

// The same option, required by this command.
constexpr Option Required(Option option) {
    option.required = true;
    return option;
}

// The options several commands share: declared once, so they read alike everywhere.
inline constexpr Option kOutputOption{"o", "output", "OUTPUT"};
inline constexpr Option kLayoutOption{"layout", nullptr, "N"};
inline constexpr Option kPortOption{"port", nullptr, "N"};
inline constexpr Option kDeviceOption{"device", nullptr, "PATH"};
inline constexpr Option kBaudOption{"baud", nullptr, "B"};
inline constexpr Option kDataBitsOption{"data-bits", nullptr, "BITS"};
inline constexpr Option kParityOption{"parity", nullptr, "PARITY"};
inline constexpr Option kStopBitsOption{"stop-bits", nullptr, "BITS"};

class Arguments;
struct Parsed;

// A command: its name, options, positional arguments and what runs it.
struct Command {
    const char* name;
    // What the usage text shows after "vellcomm-cli NAME", one entry a line.
    std::vector<const char*> usage;
    std::vector<Option> options;
    int minPositional = 0;
    int maxPositional = 0;
    // The usage error for a wrong count of positional arguments; "%1" is the first one too many.
    const char* positionalError = nullptr;
    int (*run)(const Arguments&) = nullptr;
    bool draws = false;  // needs a GUI application (offscreen) to draw text
};

// What the command line gave a command: option values by the option's name, and the
// positional arguments in order.
class Arguments {
public:
    bool IsSet(const char* name) const { return m_values.contains(QLatin1String(name)); }
    QString Value(const char* name, const QString& fallback = {}) const {
        return m_values.value(QLatin1String(name), fallback);
    }
    const QStringList& Positional() const { return m_positional; }

private:
    friend Parsed ParseArguments(const Command& command, const QStringList& args);
    QMap<QString, QString> m_values;
    QStringList m_positional;
};

struct Parsed {
    bool help = false;  // --help or -h was given: print the usage, nothing else
    QString error;      // the usage error; empty when the arguments are good
    Arguments arguments;
};

// Reads `args` (the words after the command's name) by the command's declaration. Prints
// nothing.
Parsed ParseArguments(const Command& command, const QStringList& args);

}  // namespace Cli
