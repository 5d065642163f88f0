#include "platform/ui/QtDesktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include "platform/FileFilters.h"

namespace {

QMessageBox::Icon ToQtIcon(Desktop::Icon icon) {
    switch (icon) {
        case Desktop::Icon::Exclamation:
            return QMessageBox::Warning;
        case Desktop::Icon::Information:
            return QMessageBox::Information;
        case Desktop::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// "name (*.xyz)" gives "xyz"; a filter of several or wildcard patterns gives nothing.
QString SuffixOfNameFilter(const QString& nameFilter) {
    static const QRegularExpression single(QStringLiteral("\\(\\*\\.([^*?. ()]+)\\)$"));
    const QRegularExpressionMatch match = single.match(nameFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString RunFileDialog(QFileDialog::AcceptMode mode, const Desktop::FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(mode);
    const bool existing = mode == QFileDialog::AcceptOpen && request.mustExist;
    dialog.setFileMode(existing ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(NameFiltersFromPatternList(request.filters));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
    if (!request.startFolder.isEmpty()) {
        dialog.setDirectory(request.startFolder);
    }
    if (mode == QFileDialog::AcceptSave && !request.suggestedName.isEmpty()) {
        dialog.selectFile(request.suggestedName);
    }
    // The dialog itself must add the extension, so its overwrite question covers "name.txt"
    // when the user typed "name"; adding it afterwards would replace that file unasked.
    const QString suffix = QString(request.defaultExtension).remove(QStringLiteral("*."));
    if (!suffix.isEmpty() && !suffix.contains(u'*')) {
        dialog.setDefaultSuffix(suffix);
    } else if (mode == QFileDialog::AcceptSave) {
        // Without a fixed extension, a name typed bare takes the chosen type's: "points" saved
        // as "*.xyz" becomes points.xyz, so the desktop knows what program opens it.
        const auto followFilter = [&dialog](const QString& nameFilter) {
            dialog.setDefaultSuffix(SuffixOfNameFilter(nameFilter));
        };
        followFilter(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return WithDefaultExtension(dialog.selectedFiles().constFirst(), request.defaultExtension);
}

// Whether the desktop names a program for the file's type (or a type it derives from), as far as
// xdg-mime can tell; without xdg-mime the answer is left to the opening itself.
bool DesktopHasProgramFor(const QString& path) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        return true;
    }
    const QMimeDatabase mimes;
    const QMimeType type = QFileInfo(path).isDir()
                               ? mimes.mimeTypeForName(QStringLiteral("inode/directory"))
                               : mimes.mimeTypeForFile(path);
    QStringList names = {type.name()};
    names += type.allAncestors();
    for (const QString& name : names) {
        QProcess query;
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), name});
        if (!query.waitForFinished(3000)) {
            query.kill();
            query.waitForFinished(1000);
            return true;  // no answer in time: let the opening try
        }
        if (!query.readAllStandardOutput().trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

}  // namespace

int QtDesktop::Ask(const QString& text, const QStringList& answers, Icon icon,
                   const QString& caption) {
    QMessageBox box(ToQtIcon(icon), caption.isEmpty() ? ApplicationTitle() : caption, text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    QList<QPushButton*> buttons;
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const bool last = i + 1 == answers.size();
        buttons.append(
            box.addButton(answers.at(i), last ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    if (!buttons.isEmpty()) {
        // The last answer keeps things as they are: Escape and a bare Enter take it.
        box.setEscapeButton(buttons.constLast());
        box.setDefaultButton(buttons.constLast());
    }
    box.exec();
    return static_cast<int>(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

void QtDesktop::ShowMessage(const QString& text, Icon icon, const QString& caption) {
    QMessageBox box(ToQtIcon(icon), caption.isEmpty() ? ApplicationTitle() : caption, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

QString QtDesktop::ChooseSaveFile(const FileDialogRequest& request) {
    return RunFileDialog(QFileDialog::AcceptSave, request);
}

QString QtDesktop::ChooseOpenFile(const FileDialogRequest& request) {
    return RunFileDialog(QFileDialog::AcceptOpen, request);
}

QString QtDesktop::ChooseFolder(const QString& root) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString(), root);
}

bool QtDesktop::OpenWithAssociatedProgram(const QString& path) {
    return DesktopHasProgramFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtDesktop::StartFirstProgramOnPath(const QStringList& programs) {
    for (const QString& program : programs) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty()) {
            return QProcess::startDetached(found, {});
        }
    }
    return false;
}
