/*
 * Parses one command's words in a single pass against its declared options. Each option value is
 * stored under the option's main name, and every other word is appended as a positional. Only
 * after the loop are required options and the positional count checked. The help check runs first,
 * so --help wins over any other error, and the first error found ends the parse with Parsed.error
 * set.
 */
#include "cli/CliOptions.h"

namespace Cli {

namespace {

// True only for a one-character name: "o" yes, "layout" no, "" no.
bool IsShort(const char* name) {
    return name[0] != '\0' && name[1] == '\0';
}

// How messages show the option: -o, --layout.
QString Shown(const Option& option) {
    return (IsShort(option.name) ? QStringLiteral("-") : QStringLiteral("--")) +
           QLatin1String(option.name);
}

// Matches the main name or the alias, so "--output" finds -o; since it compares with the main name
// too, "--o" also finds it.
const Option* FindLong(const Command& command, const QString& name) {
    for (const Option& option : command.options) {
        if (name == QLatin1String(option.name) ||
            (option.alias != nullptr && name == QLatin1String(option.alias))) {
            return &option;
        }
    }
    return nullptr;
}

// Only single-letter options are candidates, and only the letter right after '-' is compared.
const Option* FindShort(const Command& command, QChar letter) {
    for (const Option& option : command.options) {
        if (IsShort(option.name) && letter == QLatin1Char(option.name[0])) {
            return &option;
        }
    }
    return nullptr;
}

// Scans every word before "--", values included, so "-o --help" asks for help, while "-- --help"
// makes --help a positional.
bool AsksForHelp(const QStringList& args) {
    for (const QString& arg : args) {
        if (arg == QLatin1String("--")) {
            return false;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            return true;
        }
    }
    return false;
}

}  // namespace

Parsed ParseArguments(const Command& command, const QStringList& args) {
    Parsed parsed;
    if (AsksForHelp(args)) {
        parsed.help = true;
        return parsed;
    }
    Arguments& result = parsed.arguments;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // After "--", and for "-" or "", the word is positional: "-- -x" gives the positional
        // "-x".
        if (optionsEnded || arg.size() < 2 || !arg.startsWith(u'-')) {
            result.m_positional.append(arg);  // "-" alone is a file name, as is ""
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const Option* option = nullptr;
        QString attached;
        bool hasAttached = false;
        if (arg.startsWith(QLatin1String("--"))) {
            const QString body = arg.mid(2);
            const qsizetype equals = body.indexOf(u'=');
            // "--layout=3" looks up "layout" with "3" attached; "--layout=" attaches an empty
            // value, which is refused below.
            option = FindLong(command, equals < 0 ? body : body.left(equals));
            if (option == nullptr) {
                parsed.error = QStringLiteral("Unknown option '%1'.")
                                   .arg(equals < 0 ? body : body.left(equals));
                return parsed;
            }
            if (equals >= 0) {
                attached = body.mid(equals + 1);
                hasAttached = true;
            }
        } else {
            // "-oout.txt" finds -o with "out.txt" attached; a switch followed by more letters is
            // reported as unknown.
            option = FindShort(command, arg.at(1));
            // A switch takes nothing after its letter; -oFILE is -o FILE.
            if (option == nullptr || (option->value == nullptr && arg.size() > 2)) {
                parsed.error = QStringLiteral("Unknown option '%1'.").arg(arg.mid(1));
                return parsed;
            }
            if (arg.size() > 2) {
                attached = arg.mid(2);
                hasAttached = true;
            }
        }

        QString value;
        if (option->value == nullptr) {
            if (hasAttached) {
                parsed.error = QStringLiteral("Unexpected value after '%1'.").arg(Shown(*option));
                return parsed;
            }
        } else {
            if (hasAttached) {
                value = attached;
            } else if (i + 1 < args.size()) {
                // The next word is taken as the value even when it starts with '-': "-o -x" gives
                // the value "-x".
                value = args.at(++i);
            }
            // No option of ours means anything by an empty value.
            if (value.isEmpty()) {
                parsed.error = QStringLiteral("Missing value after '%1'.").arg(Shown(*option));
                return parsed;
            }
        }
        // Stored under the main name, so "-o F" and "--output F" share the key "o" and giving both
        // is a duplicate. A switch is stored with an empty value; IsSet tests only presence.
        const QString key = QLatin1String(option->name);
        if (result.m_values.contains(key)) {
            parsed.error = QStringLiteral("Option '%1' given more than once.").arg(Shown(*option));
            return parsed;
        }
        result.m_values.insert(key, value);
    }

    // Checked in declaration order, and only the first missing one is reported, e.g. "export:
    // --layout N is required".
    for (const Option& option : command.options) {
        if (option.required && !result.IsSet(option.name)) {
            parsed.error =
                QStringLiteral("%1: %2 %3 is required")
                    .arg(QLatin1String(command.name), Shown(option), QLatin1String(option.value));
            return parsed;
        }
    }
    const qsizetype count = result.m_positional.size();
    // Sets only the error; the caller must check it before running the command.
    if (count < command.minPositional || count > command.maxPositional) {
        parsed.error = QString::fromLatin1(command.positionalError);
        if (count > command.maxPositional) {
            // "%1" becomes the first word past the limit: with a maximum of 1 and positionals a,
            // b, c it is "b".
            parsed.error.replace(QLatin1String("%1"),
                                 result.m_positional.at(command.maxPositional));
        }
    }
    return parsed;
}

}  // namespace Cli
