#pragma once

#include <QString>

#include "codes/CodeTable.h"
#include "files/FileResult.h"

// Where the code table lives and how it is read and saved. The program ships a default table
// (installed as <prefix>/share/vellcomm/code-table.txt, and compiled in for a program run from
// its build folder); the user's own table is saved beside the settings file, and the settings
// hold the path of the table in use ([Codes] Table), so a table kept elsewhere works too.
namespace CodeTableFile {

// The default table's text, as shipped.
QString DefaultText();

// <programDir>/../share/vellcomm/code-table.txt, cleaned.
QString InstalledPath(const QString& programDir);

// Where the dialog saves the user's table: VellComm-codes.txt beside the settings file.
QString UserPath();

// The stored table path ([Codes] Table); empty when none is stored.
QString StoredPath();

// The table in use: the stored path, else the installed default when it exists, else empty
// (the compiled-in default).
QString PathInUse(const QString& programDir);

struct Loaded {
    CodeTable table;
    QString path;   // the file read; empty for the compiled-in default
    QString error;  // what went wrong, in the system's words; empty when the table is good

    bool Ok() const { return error.isEmpty(); }
};

// Reads a table file; an empty path gives the compiled-in default. A file that cannot be read
// gives "Open file failed!" with the path and reason; a damaged one the line and what is wrong,
// and the path.
Loaded Load(const QString& path);

// Writes the table to UserPath() (whole or not at all) and stores that path as the one in use.
FileResult Save(const CodeTable& table);

}  // namespace CodeTableFile
