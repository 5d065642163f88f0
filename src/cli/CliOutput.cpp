#include "cli/CliOutput.h"

#include <unistd.h>
#include <cstdio>
#include <string>

#include "cli/CliCommands.h"
#include "files/FilePath.h"

namespace Cli {

namespace {

bool g_progressShown = false;

}  // namespace

const char* UsageText() {
    // Built from the command table, so a new command cannot be left out of it.
    static const std::string text = [] {
        std::string out = "Usage:\n";
        for (const Command& command : Commands()) {
            const std::string head = std::string("  vellcomm-cli ") + command.name;
            out += head;
            const std::string indent(head.size() + 1, ' ');
            for (size_t i = 0; i < command.usage.size(); ++i) {
                out += i == 0 ? std::string(" ") : indent;
                out += command.usage[i];
                out += '\n';
            }
            if (command.usage.empty()) {
                out += '\n';
            }
        }
        return out + "  vellcomm-cli --help | --version\n";
    }();
    return text.c_str();
}

QByteArray ForTerminal(const QString& message, bool terminal) {
    // A file name that is not UTF-8 is named with its odd bytes as \xB2, wherever it goes.
    const QString text = FilePath::Display(message);
    if (!terminal) {
        return text.toLocal8Bit();  // a file or a pipe gets the bytes as they are
    }
    // ESC, BEL and the like from a record or a file name would steer the terminal: shown as ^[,
    // ^G, ... instead. Line ends and tabs stay.
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 && code != u'\n' && code != u'\t') {
            shown += u'^';
            shown += QChar(code + 0x40);
        } else if (code == 0x7F) {
            shown += QStringLiteral("^?");
        } else if (code >= 0x80 && code < 0xA0) {
            shown += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return shown.toLocal8Bit();
}

void PrintError(const QString& text) {
    EndProgress();
    std::fprintf(stderr, "%s\n", ForTerminal(text, isatty(STDERR_FILENO)).constData());
    std::fflush(stderr);
}

void PrintOut(const QString& text) {
    std::fprintf(stdout, "%s\n", ForTerminal(text, isatty(STDOUT_FILENO)).constData());
}

int UsageError(const QString& message) {
    PrintError(QStringLiteral("vellcomm-cli: ") + message);
    std::fputs(UsageText(), stderr);
    return kUsage;
}

void PrintOutOfMemory(const char* command) {
    // Plain stdio: formatting a QString could need the memory that ran out.
    EndProgress();
    if (command != nullptr) {
        std::fprintf(stderr, "vellcomm-cli: out of memory (%s)\n", command);
    } else {
        std::fputs("vellcomm-cli: out of memory\n", stderr);
    }
}

void ShowProgress(const QString& text) {
    if (!isatty(STDERR_FILENO)) {
        return;
    }
    std::fprintf(stderr, "\r%-40s", ForTerminal(text, true).constData());
    std::fflush(stderr);
    g_progressShown = true;
}

void EndProgress() {
    if (g_progressShown) {
        std::fputc('\n', stderr);
        g_progressShown = false;
    }
}

}  // namespace Cli
