/*
 * Declares the Qt version of the Desktop interface: message and question boxes, file and folder
 * dialogs, opening a file with the desktop's program for it, and starting a program found on the
 * path.
 */
#pragma once

#include "platform/Desktop.h"

class QWidget;

// Desktop services through Qt: QMessageBox, QFileDialog, QDesktopServices and QProcess.
class QtDesktop final : public Desktop {
public:
    void ShowMessage(const QString& text, Icon icon, const QString& caption) override;
    int Ask(const QString& text, const QStringList& answers, Icon icon,
            const QString& caption) override;
    QString ChooseSaveFile(const FileDialogRequest& request) override;
    QString ChooseOpenFile(const FileDialogRequest& request) override;
    QString ChooseFolder(const QString& root) override;
    bool OpenWithAssociatedProgram(const QString& path) override;
    bool StartFirstProgramOnPath(const QStringList& programs) override;
};
