#pragma once

#include "platform/Desktop.h"

// The desktop of the command-line companion: message texts go to standard error, one per line;
// choosers answer "cancelled"; nothing is opened or started.
class ConsoleDesktop final : public Desktop {
public:
    void ShowMessage(const QString& text, Icon icon = Icon::None,
                     const QString& caption = QString()) override;
    QString ChooseSaveFile(const FileDialogRequest& request) override;
    QString ChooseOpenFile(const FileDialogRequest& request) override;
    QString ChooseFolder(const QString& root) override;
    bool OpenWithAssociatedProgram(const QString& path) override;
    void StartFirstProgramOnPath(const QStringList& programs) override;
};
