/*
 * Implements Desktop for tests: each call appends its arguments to a public record list. Choosers
 * and Ask take their answers from public queues, one answer per call in order. The two program
 * calls return the fixed flags.
 */
#include "support/ScriptedDesktop.h"

void ScriptedDesktop::ShowMessage(const QString& text, Icon icon, const QString& caption) {
    // An empty caption is recorded as ApplicationTitle(), the caption the real box would show.
    messages.append({text, caption.isEmpty() ? ApplicationTitle() : caption, icon});
    if (onMessage) {
        // The callback runs after the append, so messages already holds the message it is given.
        onMessage(messages.constLast());
    }
}

QString ScriptedDesktop::ChooseSaveFile(const FileDialogRequest& request) {
    saveRequests.append(request);
    // An empty queue answers an empty string, which callers take as cancelled.
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

QString ScriptedDesktop::ChooseOpenFile(const FileDialogRequest& request) {
    openRequests.append(request);
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString ScriptedDesktop::ChooseFolder(const QString& root) {
    folderRoots.append(root);
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
}

bool ScriptedDesktop::OpenWithAssociatedProgram(const QString& path) {
    openedFiles.append(path);
    return hasAssociatedProgram;
}

int ScriptedDesktop::Ask(const QString& text, const QStringList& answers, Icon /*icon*/,
                         const QString& /*caption*/) {
    questions.append({text, answers});
    // The queued text is looked up among the offered answers: with answers {"Save...", "Discard"}
    // and "Discard" queued, Ask returns 1. A queued text that is not offered gives -1, the same as
    // an empty queue. The icon and caption are not recorded.
    return askAnswers.isEmpty() ? -1 : static_cast<int>(answers.indexOf(askAnswers.takeFirst()));
}

bool ScriptedDesktop::StartFirstProgramOnPath(const QStringList& programs) {
    startedPrograms.append(programs);
    return programsOnPath;
}

QStringList ScriptedDesktop::MessageTexts() const {
    QStringList texts;
    for (const Message& message : messages) {
        texts.append(message.text);
    }
    return texts;
}
