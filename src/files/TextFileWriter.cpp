/*
 * Hands WriteOutputFile a callback that writes the whole text into the OutputFile it passes in.
 */
#include "files/TextFileWriter.h"

#include "files/OutputFile.h"

namespace TextFileWriter {

FileResult Write(const FilePath& path, const QString& text) {
    return WriteOutputFile(path, [&text](OutputFile& file) { return file.WriteText(text); });
}

}  // namespace TextFileWriter
