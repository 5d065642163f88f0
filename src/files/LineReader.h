#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include "files/FilePath.h"
#include "files/FileResult.h"

// Reads a text file line by line in blocks, so a large file is never held whole: the lines are
// those of TextFile::ForEachLine (a line ends at LF, CR LF or a lone CR; text after the last line
// end is a line of its own), whatever the block boundaries.
class LineReader {
public:
    static constexpr qsizetype kBlockSize = qsizetype{1} << 20;

    explicit LineReader(const FilePath& path, qsizetype blockSize = kBlockSize);

    // Opens the file (by its name's bytes) and reads its first block, with
    // TextFileReader::ReadAll's refusals (a folder, a device); when `mustBeText`, also ReadText's
    // (a picture, a program). Nothing else is read yet, so a caller can refuse the file before it
    // changes anything.
    FileResult Open(bool mustBeText);
    // The next line, as a view valid until the next call; false after the last line or on a
    // read error (Result tells which).
    bool NextLine(QByteArrayView* line);
    // How the reading went: Done, or OpenFailed with the system's reason when a read failed.
    FileResult Result() const;

private:
    // Moves the unread bytes to the front and appends the next block; false at the end.
    bool ReadMore();

    FilePath m_name;
    QString m_path;
    QFile m_file;
    qsizetype m_blockSize;
    QByteArray m_buffer;
    qsizetype m_size = 0;  // bytes of m_buffer in use
    qsizetype m_pos = 0;   // where the next line starts
    qsizetype m_scan = 0;  // where the search for its end goes on
    bool m_atEnd = false;
    QString m_error;
};
