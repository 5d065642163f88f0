#pragma once

#include <QString>

// Writes a whole text file of the system (code-page bytes, LF stored as CR LF) through
// OutputFile, so a failed write never replaces a good file with a half-written one.
namespace TextFileWriter {

// The message for a file that cannot be created.
inline constexpr const char* kOpenFailed = "Open file failed!";

// The message for a file that was created but could not be written to the end (a full disk):
// it names the file and the system's reason.
QString WriteFailedMessage(const QString& path, const QString& reason);

// Writes `text` to `path`. Returns an empty text on success, otherwise the message to show.
QString Write(const QString& path, const QString& text);

}  // namespace TextFileWriter
