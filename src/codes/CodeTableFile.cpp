#include "codes/CodeTableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "files/OutputFile.h"
#include "settings/SettingsStore.h"
#include "text/CodePage.h"
#include "text/TextFile.h"

namespace CodeTableFile {

namespace {

const QString kGroup = QStringLiteral("Codes");
const QString kTableValue = QStringLiteral("Table");

}  // namespace

QString DefaultText() {
    static const char kShipped[] =
#include "codes/DefaultCodeTable.inc"
        ;
    return QString::fromUtf8(kShipped);
}

QString InstalledPath(const QString& programDir) {
    return QDir::cleanPath(programDir + QStringLiteral("/../share/vellcomm/code-table.txt"));
}

QString UserPath() {
    return QFileInfo(SettingsStore::FilePath()).absolutePath() +
           QStringLiteral("/VellComm-codes.txt");
}

QString StoredPath() {
    return SettingsStore::LoadValue(kGroup, kTableValue).toString();
}

QString PathInUse(const QString& programDir) {
    const QString stored = StoredPath();
    if (!stored.isEmpty()) {
        return stored;
    }
    const QString installed = InstalledPath(programDir);
    return QFileInfo(installed).isFile() ? installed : QString();
}

Loaded Load(const QString& path) {
    Loaded loaded;
    loaded.path = path;
    QString text;
    if (path.isEmpty()) {
        text = DefaultText();
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            loaded.error = FileMessages::WithPathAndReason(
                FileResult::OpenFailed(QFileInfo(path).absoluteFilePath(), file.errorString()));
            return loaded;
        }
        text = CodePage::DecodeUtf8OrSystem(file.readAll());
    }
    std::optional<CodeTableError> error;
    loaded.table = CodeTable::Parse(text, &error);
    if (error) {
        loaded.error = error->Message();
        if (!path.isEmpty()) {
            loaded.error += u'\n' + QFileInfo(path).absoluteFilePath();
        }
    }
    return loaded;
}

FileResult Save(const CodeTable& table) {
    const QString path = UserPath();
    const FileResult written = WriteOutputFile(path, [&table](OutputFile& file) {
        // UTF-8, which every editor opens; CR LF like every text file the program writes.
        return file.Write(TextFile::ToDiskLineEnds(table.ToText().toUtf8()));
    });
    if (written.Ok() && !SettingsStore::SaveValue(kGroup, kTableValue, path)) {
        return FileResult::WriteFailed(SettingsStore::FilePath(), {});
    }
    return written;
}

}  // namespace CodeTableFile
