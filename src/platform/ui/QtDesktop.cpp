#include "platform/ui/QtDesktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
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

}  // namespace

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

void QtDesktop::OpenWithAssociatedProgram(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtDesktop::StartFirstProgramOnPath(const QStringList& programs) {
    for (const QString& program : programs) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty()) {
            QProcess::startDetached(found, {});
            return;
        }
    }
}
