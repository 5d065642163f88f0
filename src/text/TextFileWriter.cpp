/*
 * Writes a whole text through WriteOutputFile, whose callback hands the text to
 * OutputFile::WriteText.
 */
#include "text/TextFileWriter.h"

#include "text/OutputFile.h"

namespace TextFileWriter {

FileResult Write(const FilePath& path, const QString& text) {
    return WriteOutputFile(path, [&text](OutputFile& file) { return file.WriteText(text); });
}

}  // namespace TextFileWriter
