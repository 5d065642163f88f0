#pragma once

#include <QString>

#include <functional>

#include "files/FilePath.h"

class OutputFile;

// How an operation on one file went: every reader and writer of files returns one (commands
// that also count things hold one beside their counts). The messages the user sees are built
// from it in FileMessages, and shown only by pages and the CLI.
struct FileResult {
    enum class Status {
        Ok,
        OpenFailed,   // the file could not be created or opened
        WriteFailed,  // it was created but could not be written to the end
        Refused,      // nothing was touched: the content cannot go to this file; the reason is
                      // the whole message
    };
    Status status = Status::Ok;
    QString path;    // carried as FilePath carries names; messages show FilePath::Display
    QString reason;  // the system's reason (errno text or the device's error string)

    bool Ok() const { return status == Status::Ok; }

    static FileResult Done(const QString& path) { return {Status::Ok, path, {}}; }
    static FileResult OpenFailed(const QString& path, const QString& reason = {}) {
        return {Status::OpenFailed, path, reason};
    }
    static FileResult WriteFailed(const QString& path, const QString& reason) {
        return {Status::WriteFailed, path, reason};
    }
    static FileResult Refused(const QString& path, const QString& message) {
        return {Status::Refused, path, message};
    }
};

// Writes `path` through an OutputFile (so a failure never replaces a good file with a half one):
// opens it, lets `write(file)` append the bytes, then commits. When `write` returns false nothing
// is committed and the target keeps what it held.
FileResult WriteOutputFile(const FilePath& path, const std::function<bool(OutputFile&)>& write);

// The system's file messages, built here and nowhere else.
namespace FileMessages {

// The message a page shows: "Open file failed!" for a file that could not be created or opened;
// "Write file failed!", the path and the reason (when there is one) on lines of their own for a
// write that failed midway; the reason for Refused; empty for Ok.
QString For(const FileResult& result);

// For the command line, which names every file it could not open: For(result), with the path on
// a line of its own after "Open file failed!"; WithPathAndReason adds ": " and the reason there.
QString WithPath(const FileResult& result);
QString WithPathAndReason(const FileResult& result);

// The long form the transfer messages use: the title, an empty line, the path, then the reason
// (when there is one) on a line of its own.
QString Detailed(const FileResult& result);

// A file that is not text (a picture, a program) where a grid file or raw download belongs.
QString NotText(const QString& path);

}  // namespace FileMessages
