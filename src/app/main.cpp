#include <QApplication>

#include <cstdio>

#include "app/CMainFrame.h"
#include "app/CommandLine.h"
#include "app/MainView.h"
#include "files/FilePath.h"
#include "platform/TerminationSignals.h"
#include "platform/ui/QtDesktop.h"
#include "transfer/ui/CDataPage.h"

int main(int argc, char* argv[]) {
    // Carried as FilePath carries names, so a FILE named in another code page opens.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(FilePath::Carry(argv[i]));
    }
    const CommandLine::Request request = CommandLine::Parse(arguments);
    switch (request.action) {
        case CommandLine::Request::Action::PrintHelp:
            std::fputs(qPrintable(CommandLine::HelpText()), stdout);
            return 0;
        case CommandLine::Request::Action::PrintVersion:
            std::fputs(qPrintable(CommandLine::VersionText()), stdout);
            return 0;
        case CommandLine::Request::Action::UsageError:
            std::fprintf(stderr, "vellcomm: %s\n%s", qPrintable(request.error),
                         qPrintable(CommandLine::HelpText()));
            return 2;
        case CommandLine::Request::Action::Run:
            break;
    }

    QApplication app(argc, argv);
    // The title "VelL_Vavirura930/940" holds a slash, so it cannot name files or folders (Qt
    // builds temporary names from the application name): paths use the short name. No display
    // name either: the desktop would append it to the window caption.
    QApplication::setApplicationName(QStringLiteral("vellcomm"));
    QApplication::setOrganizationName(QStringLiteral("VellSoft"));
    // Lets the desktop match the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vellsoft.VellComm"));

    QtDesktop desktop;
    CMainFrame frame(desktop);
    // A logout (SIGHUP, SIGTERM) or Ctrl+C in the starting terminal ends a download as Close
    // does: what arrived is kept, and the message goes to standard error, where someone may
    // still read it; the exit status says a transfer was cut short.
    TerminationSignals terminations;
    QObject::connect(&terminations, &TerminationSignals::Received, &frame, [&frame](int signal) {
        const QString message = frame.View()->DataPage()->EndTransferForExit(
            QStringLiteral("The download was stopped by %1.")
                .arg(TerminationSignals::Name(signal)));
        if (!message.isEmpty()) {
            std::fprintf(stderr, "vellcomm: %s\n", message.toLocal8Bit().constData());
        }
        QApplication::exit(message.isEmpty() ? 0 : 1);
    });
    frame.show();
    if (!request.file.isEmpty()) {
        frame.OpenFile(request.file);  // a file that does not open says why; the grid stays empty
    }
    return QApplication::exec();
}
