#pragma once

#include <QObject>
#include <QString>

// The grid as a document: the file it was opened from or last saved to, or the raw file a
// download wrote; none for a new grid. Save writes back to it; the window title names it.
class GridDocument : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QString& Path() const { return m_path; }
    bool HasFile() const { return !m_path.isEmpty(); }
    // An empty path: a grid of no file (after Clear, an upload, before a download is saved).
    void SetPath(const QString& path);

    // "NAME[*] - caption" for a file ("[*]" is where the window puts its modified mark); the
    // caption alone for a grid of no file.
    static QString WindowTitle(const QString& path, const QString& caption);

Q_SIGNALS:
    void pathChanged(const QString& path);

private:
    QString m_path;
};
