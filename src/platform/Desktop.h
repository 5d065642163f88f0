#pragma once

#include <QString>
#include <QStringList>

// The desktop services the system uses: message boxes, file and folder choosers, opening a file
// with its associated program and starting a helper program. Pages and dialogs talk to this
// interface only (engines show nothing); the GUI supplies a Qt implementation, tests and the
// screenshot program scripted ones. The CLI has none: it prints its own messages.
class Desktop {
public:
    enum class Icon { None, Exclamation, Information };

    // The platform's file chooser. `filters` is the pattern list in the classic
    // "name|pattern|name|pattern|" form; the first pair is selected.
    struct FileDialogRequest {
        QString filters;
        QString defaultExtension;  // appended when the user types a name without extension
        bool promptOverwrite = false;
        bool mustExist = true;  // open mode only: whether a name that does not exist is refused
        QString startFolder;    // the folder the chooser shows first; empty: the platform's choice
        QString suggestedName;  // save mode: the file name offered first; empty for none
    };

    virtual ~Desktop() = default;

    // The caption of message boxes that name none.
    static QString ApplicationTitle() { return QStringLiteral("VelL_Vavirura930/940"); }

    // A modal message box with one OK button. An empty caption means the application title.
    virtual void ShowMessage(const QString& text, Icon icon = Icon::None,
                             const QString& caption = QString()) = 0;

    // One box after the other, as an operation's result lists them (no icon, no caption).
    void ShowMessages(const QStringList& texts) {
        for (const QString& text : texts) {
            ShowMessage(text);
        }
    }

    // A modal question offering `answers` as buttons, the last one also taken by Escape.
    // Returns the index of the chosen answer, -1 when none was chosen.
    // Desktops that cannot ask (the command line) answer nothing.
    virtual int Ask(const QString& /*text*/, const QStringList& /*answers*/,
                    Icon /*icon*/ = Icon::None, const QString& /*caption*/ = QString()) {
        return -1;
    }

    // Full path of the chosen file, or an empty text when the user cancelled.
    virtual QString ChooseSaveFile(const FileDialogRequest& request) = 0;
    virtual QString ChooseOpenFile(const FileDialogRequest& request) = 0;

    // Full path of the chosen folder under `root`, or an empty text when cancelled.
    virtual QString ChooseFolder(const QString& root) = 0;

    // Opens the file (or folder) in the program associated with its type; does not wait for
    // it. False when no program could be started for it.
    virtual bool OpenWithAssociatedProgram(const QString& path) = 0;

    // Starts the first of `programs` found on PATH; false when none is found.
    virtual bool StartFirstProgramOnPath(const QStringList& programs) = 0;
};
