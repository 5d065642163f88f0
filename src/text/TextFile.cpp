#include "text/TextFile.h"

#include <QFile>

namespace TextFile {

QByteArray ToDiskLineEnds(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 8);
    AppendDiskLineEnds(out, text);
    return out;
}

FileResult ReadAll(const QString& path, QByteArray* content) {
    content->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileResult::OpenFailed(path, file.errorString());
    }
    *content = file.readAll();
    return FileResult::Done(path);
}

}  // namespace TextFile
