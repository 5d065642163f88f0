#include "text/TextFileWriter.h"

#include "text/OutputFile.h"

namespace TextFileWriter {

QString WriteFailedMessage(const QString& path, const QString& reason) {
    QString message = QStringLiteral("Write file failed!\n") + path;
    if (!reason.isEmpty()) {
        message += u'\n' + reason;
    }
    return message;
}

QString Write(const QString& path, const QString& text) {
    OutputFile file(path);
    if (!file.Open()) {
        return QString::fromLatin1(kOpenFailed);
    }
    if (!file.WriteText(text) || !file.Commit()) {
        return WriteFailedMessage(path, file.ErrorString());
    }
    return {};
}

}  // namespace TextFileWriter
