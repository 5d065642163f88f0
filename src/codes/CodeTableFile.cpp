/*
 * Finds, reads and saves the code table file. PathInUse picks the stored path, else the installed
 * file when it exists, else empty. Load turns an empty path into the compiled-in text, and any
 * other path into file bytes decoded as UTF-8 or the system code page; either way it then parses
 * the text. Save writes the table to UserPath, then stores that path, so PathInUse returns it from
 * then on.
 */
#include "codes/CodeTableFile.h"

#include <QDir>

#include "files/FilePath.h"
#include "files/FileSystem.h"
#include "files/OutputFile.h"
#include "files/TextFileReader.h"
#include "settings/SettingsStore.h"
#include "text/CodePage.h"
#include "text/TextFile.h"

namespace CodeTableFile {

namespace {

// StoredPath reads the table's path from this settings group and value, and Save writes it there.
const QString kGroup = QStringLiteral("Codes");
const QString kTableValue = QStringLiteral("Table");

}  // namespace

QString DefaultText() {
    // The included file supplies the string literal that fills this array, and its text is read as
    // UTF-8.
    static const char kShipped[] =
#include "codes/DefaultCodeTable.inc"
        ;
    return QString::fromUtf8(kShipped);
}

QString InstalledPath(const QString& programDir) {
    // cleanPath resolves the "..", so the program folder "/usr/bin" gives
    // "/usr/share/vellcomm/code-table.txt".
    return QDir::cleanPath(programDir + QStringLiteral("/../share/vellcomm/code-table.txt"));
}

QString UserPath() {
    // The settings file's absolute path, minus its file name, gives the folder the table is saved
    // in.
    return FilePath(SettingsStore::FilePath()).Absolute().Parent().ToQString() +
           QStringLiteral("/VellComm-codes.txt");
}

QString StoredPath() {
    return SettingsStore::LoadValue(kGroup, kTableValue).toString();
}

QString PathInUse(const QString& programDir) {
    QString stored = StoredPath();
    // A stored path is returned without checking that the file exists. Load then reports a stored
    // file that has gone.
    if (!stored.isEmpty()) {
        return stored;
    }
    const QString installed = InstalledPath(programDir);
    return FileSystem::IsRegularFile(installed) ? installed : QString();
}

Loaded Load(const QString& path) {
    Loaded loaded;
    loaded.path = path;
    QString text;
    if (path.isEmpty()) {
        text = DefaultText();
    } else {
        QByteArray bytes;
        const FileResult read = TextFileReader::ReadAll(path, &bytes);
        if (!read.Ok()) {
            // A refused read keeps its own message. Any other failure is reported as an open
            // failure, with the absolute path and the reader's reason.
            loaded.error = read.status == FileResult::Status::Refused
                               ? FileMessages::For(read)
                               : FileMessages::WithPathAndReason(FileResult::OpenFailed(
                                     FilePath(path).Absolute().ToQString(), read.reason));
            return loaded;
        }
        text = CodePage::DecodeUtf8OrSystem(bytes);
    }
    std::optional<CodeTableError> error;
    loaded.table = CodeTable::Parse(text, &error);
    if (error) {
        loaded.error = error->Message();
        // A parse error names the absolute file on a second line, but the compiled-in text has no
        // file to name.
        if (!path.isEmpty()) {
            loaded.error += u'\n' + FilePath(path).Absolute().Display();
        }
    }
    return loaded;
}

FileResult Save(const CodeTable& table) {
    const QString path = UserPath();
    FileResult written = WriteOutputFile(path, [&table](OutputFile& file) {
        // UTF-8, which every editor opens; CR LF like every text file the program writes.
        return file.Write(TextFile::ToDiskLineEnds(table.ToText().toUtf8()));
    });
    // The path is stored only after the file is written. If storing it fails, the result names the
    // settings file, even though the table file was already written.
    if (written.Ok() && !SettingsStore::SaveValue(kGroup, kTableValue, path)) {
        return FileResult::WriteFailed(SettingsStore::FilePath(), {});
    }
    return written;
}

}  // namespace CodeTableFile
