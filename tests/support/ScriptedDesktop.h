#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/Desktop.h"

// A desktop for tests: file and folder choosers answer from queues (an empty queue answers
// "cancelled"), and every message box, opened file and started program is recorded.
class ScriptedDesktop final : public Desktop {
public:
    struct Message {
        QString text;
        QString caption;
        Icon icon;
    };

    void ShowMessage(const QString& text, Icon icon, const QString& caption) override;
    QString ChooseSaveFile(const FileDialogRequest& request) override;
    QString ChooseOpenFile(const FileDialogRequest& request) override;
    QString ChooseFolder(const QString& root) override;
    bool OpenWithAssociatedProgram(const QString& path) override;
    int Ask(const QString& text, const QStringList& answers, Icon icon,
            const QString& caption) override;
    bool StartFirstProgramOnPath(const QStringList& programs) override;

    // Answers for the next choosers, in order.
    QStringList saveAnswers;
    QStringList openAnswers;
    QStringList folderAnswers;
    // Answers to questions by their text ("Discard", "Save...", ...); an empty queue answers
    // none, as Escape would.
    QStringList askAnswers;
    // Whether the associated program opens a file; false plays a desktop without one.
    bool hasAssociatedProgram = true;
    // Whether StartFirstProgramOnPath finds one of the programs; false plays a bare system.
    bool programsOnPath = true;

    // What happened.
    QList<Message> messages;
    QList<FileDialogRequest> saveRequests;
    QList<FileDialogRequest> openRequests;
    QStringList folderRoots;
    QStringList openedFiles;
    struct Question {
        QString text;
        QStringList answers;
    };
    QList<Question> questions;
    QList<QStringList> startedPrograms;

    // Called after each message is recorded (for example to press a button meanwhile).
    std::function<void(const Message&)> onMessage;

    QStringList MessageTexts() const;
};
