#include "reports/ReportFile.h"

#include <algorithm>
#include <functional>

#include "files/OutputFile.h"
#include "grid/GridModel.h"

namespace ReportFile {

namespace {

// Pieces of this size go to the file: few writes, and never the whole report in memory.
constexpr size_t kChunkBytes = size_t{256} * 1024;

bool Run(const GridModel& grid, RowLine rowLine, LineEnds ends,
         const std::function<bool(QByteArrayView)>& sink) {
    RecordBuffer out;
    out.reserve(kChunkBytes + 4096);
    ReportFields::RowCells cells(grid);
    int written = 0;
    const auto flush = [&] {
        const bool ok = sink(QByteArrayView(out.data(), static_cast<qsizetype>(out.size())));
        out.clear();
        return ok;
    };
    for (int row = 1; row < grid.Rows(); ++row) {
        if (rowLine(cells, row, written, out, ends)) {
            ++written;
        }
        if (out.size() >= kChunkBytes && !flush()) {
            return false;
        }
    }
    return out.empty() || flush();
}

}  // namespace

QByteArray Format(const GridModel& grid, RowLine rowLine, LineEnds ends) {
    QByteArray text;
    Run(grid, rowLine, ends, [&text](QByteArrayView piece) {
        text.append(piece);
        return true;
    });
    return text;
}

Written Write(const GridModel& grid, RowLine rowLine, const FilePath& path) {
    Written written;
    written.file = WriteOutputFile(path, [&](OutputFile& file) {
        return Run(grid, rowLine, LineEnds::Disk, [&](QByteArrayView piece) {
            // On disk every line feed is part of a CR LF; a CR alone adds no line.
            written.lines += std::count(piece.begin(), piece.end(), '\n');
            return file.Write(piece);
        });
    });
    return written;
}

}  // namespace ReportFile
