/*
 * Answers the desktop interface without a screen. Messages go to standard error and are flushed at
 * once, with the icon and caption dropped. Every chooser returns an empty string, and nothing is
 * opened or started.
 */
#include "cli/ConsoleDesktop.h"

#include <cstdio>

void ConsoleDesktop::ShowMessage(const QString& text, Icon /*icon*/, const QString& /*caption*/) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString ConsoleDesktop::ChooseSaveFile(const FileDialogRequest& /*request*/) {
    return {};
}

QString ConsoleDesktop::ChooseOpenFile(const FileDialogRequest& /*request*/) {
    return {};
}

QString ConsoleDesktop::ChooseFolder(const QString& /*root*/) {
    return {};
}

bool ConsoleDesktop::OpenWithAssociatedProgram(const QString& /*path*/) {
    return false;
}

void ConsoleDesktop::StartFirstProgramOnPath(const QStringList& /*programs*/) {}
