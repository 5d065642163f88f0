#include "grid/GridDocument.h"

#include <QFileInfo>

#include "files/FilePath.h"

void GridDocument::SetPath(const QString& path) {
    if (path == m_path) {
        return;
    }
    m_path = path;
    Q_EMIT pathChanged(m_path);
}

QString GridDocument::WindowTitle(const QString& path, const QString& caption) {
    if (path.isEmpty()) {
        return caption;
    }
    // A literal "[*]" in a file name would be taken for the mark: doubled, it shows as itself.
    // A name given in another code page shows its odd bytes escaped.
    const QString name = FilePath::Display(QFileInfo(path).fileName())
                             .replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return name + QStringLiteral("[*] - ") + caption;
}
