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
    void OpenWithAssociatedProgram(const QString& path) override;
    void StartFirstProgramOnPath(const QStringList& programs) override;

    // Answers for the next choosers, in order.
    QStringList saveAnswers;
    QStringList openAnswers;
    QStringList folderAnswers;

    // What happened.
    QList<Message> messages;
    QList<FileDialogRequest> saveRequests;
    QList<FileDialogRequest> openRequests;
    QStringList folderRoots;
    QStringList openedFiles;
    QList<QStringList> startedPrograms;

    // Called after each message is recorded (for example to press a button meanwhile).
    std::function<void(const Message&)> onMessage;

    QStringList MessageTexts() const;
};
