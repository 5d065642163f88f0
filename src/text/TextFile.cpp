#include "text/TextFile.h"

#include <QFile>

namespace TextFile {

QByteArray ToDiskLineEnds(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 8);
    AppendDiskLineEnds(out, text);
    return out;
}

bool ReadAll(const QString& path, QByteArray* content) {
    content->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    *content = file.readAll();
    return true;
}

}  // namespace TextFile
