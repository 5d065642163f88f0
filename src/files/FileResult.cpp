/*
 * Writes a file through OutputFile's open, write and commit steps and turns whichever step failed
 * into a FileResult. It then builds the user's messages from a FileResult in the forms that pages,
 * the command line and transfers use. Every message takes its title from Title and shows the path
 * through FilePath::Display, so a name that is not UTF-8 still prints.
 */
#include "files/FileResult.h"

#include "files/OutputFile.h"

FileResult WriteOutputFile(const FilePath& target, const std::function<bool(OutputFile&)>& write) {
    // Carried once up front, so every result names the same path whichever step fails.
    const QString path = target.ToQString();
    OutputFile file(target);
    if (!file.Open()) {
        return FileResult::OpenFailed(path, file.ErrorString());
    }
    if (!write(file)) {
        // Not committed: the file goes away unfinished and the target keeps what it held.
        return FileResult::WriteFailed(path, file.ErrorString());
    }
    // Commit reports what only shows when the last bytes reach the disk (a full disk).
    if (!file.Commit()) {
        return FileResult::WriteFailed(path, file.ErrorString());
    }
    return FileResult::Done(path);
}

namespace FileMessages {

namespace {

// The system's two file texts; empty for Ok and Refused.
QString Title(FileResult::Status status) {
    switch (status) {
        case FileResult::Status::Ok:
        case FileResult::Status::Refused:
            break;
        case FileResult::Status::OpenFailed:
            return QStringLiteral("Open file failed!");
        case FileResult::Status::WriteFailed:
            return QStringLiteral("Write file failed!");
    }
    return {};
}

}  // namespace

// Only a write failure names the path here: WriteFailed for a.txt with reason "No space left on
// device" gives three lines (the title, a.txt, then the reason), while OpenFailed gives the title
// alone.
QString For(const FileResult& result) {
    if (result.status == FileResult::Status::Refused) {
        return result.reason;
    }
    QString message = Title(result.status);
    if (result.status == FileResult::Status::WriteFailed) {
        message += u'\n' + FilePath::Display(result.path);
        if (!result.reason.isEmpty()) {
            message += u'\n' + result.reason;
        }
    }
    return message;
}

QString WithPath(const FileResult& result) {
    if (result.status != FileResult::Status::OpenFailed) {
        return For(result);
    }
    return Title(result.status) + u'\n' + FilePath::Display(result.path);
}

QString WithPathAndReason(const FileResult& result) {
    if (result.status != FileResult::Status::OpenFailed) {
        return For(result);
    }
    // Builds on WithPath, so only OpenFailed differs from For.
    return WithPath(result) + QStringLiteral(": ") + result.reason;
}

QString Detailed(const FileResult& result) {
    if (result.Ok() || result.status == FileResult::Status::Refused) {
        return For(result);
    }
    // Unlike For, an empty line separates the title from the path, and OpenFailed is named with
    // its path too.
    QString message =
        Title(result.status) + QStringLiteral("\n\n") + FilePath::Display(result.path);
    if (!result.reason.isEmpty()) {
        message += u'\n' + result.reason;
    }
    return message;
}

QString NotText(const QString& path) {
    return QStringLiteral(
               "This is not a text file:\n%1\n\nOpen reads grid files and raw downloads: "
               "text, one record per line. The grid was left as it was.")
        .arg(FilePath::Display(path));
}

}  // namespace FileMessages
