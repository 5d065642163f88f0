#include "cli/CliOutput.h"

#include <unistd.h>
#include <cstdio>

#include "cli/CliCommands.h"
#include "text/FilePath.h"

namespace Cli {

namespace {

bool g_progressShown = false;

}  // namespace

const char* UsageText() {
    return "Usage:\n"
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
           "  vellcomm-cli --help | --version\n";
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
        if (code == u'\n' || code == u'\t') {
            shown += c;
        } else if (code < 0x20) {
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
