#include "convert/GridFile.h"

#include <algorithm>

#include "files/LineReader.h"
#include "files/OutputFile.h"
#include "grid/GridModel.h"
#include "text/TextFile.h"

namespace GridFile {

namespace {

// The last column of the row holding text; 0 for a row with none.
int LastFilledColumn(const GridModel& grid, int row) {
    int last = grid.Cols() - 1;
    while (last >= 1 && grid.Cell(row, last).isEmpty()) {
        --last;
    }
    return last;
}

// Fills the grid line by line; the grid sees one bulk change.
class Loader {
public:
    explicit Loader(GridModel& grid) : m_grid(grid), m_bulk(grid) {}
    ~Loader() {
        if (m_row < GridModel::kDefaultRows) {
            m_grid.SetRows(GridModel::kDefaultRows);
        }
    }
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    void Take(QByteArrayView line) {
        const std::optional<GridCells> cells = ReadGridLine(line);
        if (!cells) {
            return;  // a line that gives no cells takes no row (and never touches the titles)
        }
        ++m_row;
        m_grid.SetRows(m_row + 1);
        // The row number and the seven cells go into the row in one piece.
        m_grid.SetRowBytes(m_row, *cells, true);
    }

private:
    GridModel& m_grid;
    GridModel::BulkUpdate m_bulk;
    int m_row = 0;
};

}  // namespace

QString Format(const GridModel& grid) {
    QString out;
    for (int row = 1; row < grid.Rows(); ++row) {
        const int last = LastFilledColumn(grid, row);
        if (last < 1) {
            continue;
        }
        for (int col = 1; col <= last; ++col) {
            out += grid.TextMatrix(row, col);
            if (col < last) {
                out += u',';
            }
        }
        out += u'\n';
    }
    return out;
}

FileResult Write(const QString& path, const GridModel& grid) {
    return WriteOutputFile(path, [&grid](OutputFile& file) {
        QByteArray block;
        QByteArray scratch;
        constexpr qsizetype kBlock = qsizetype{1} << 20;
        block.reserve(kBlock + 4096);
        for (int row = 1; row < grid.Rows(); ++row) {
            const int last = LastFilledColumn(grid, row);
            if (last < 1) {
                continue;
            }
            for (int col = 1; col <= last; ++col) {
                // A cell's own line feeds are stored as CR LF, as for any text file.
                TextFile::AppendDiskLineEnds(block, grid.Cell(row, col).CodePageBytes(scratch));
                if (col < last) {
                    block += ',';
                }
            }
            block += "\r\n";
            if (block.size() >= kBlock) {
                if (!file.Write(block)) {
                    return false;
                }
                block.resize(0);
            }
        }
        return file.Write(block);
    });
}

std::optional<GridCells> ReadGridLine(QByteArrayView line) {
    // Lines are short: a plain scan beats a library call per cell.
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* const comma = std::find(begin, end, ',');
    if (comma == end) {
        return std::nullopt;  // without a comma there are no cells, spaces or not
    }
    // The first cell ends at a space before the first comma; spaces after it are the cells'.
    const char* const firstEnd = std::find(begin, comma, ' ');

    GridCells cells;
    cells[0] = QByteArrayView(begin, firstEnd);
    const char* rest = firstEnd + 1;
    for (size_t col = 1; col < cells.size(); ++col) {
        const char* const next = std::find(rest, end, ',');
        cells[col] = QByteArrayView(rest, next);
        if (next == end) {
            break;
        }
        rest = next + 1;
    }
    return cells;
}

void Load(QByteArrayView content, GridModel& grid) {
    Loader loader(grid);
    TextFile::ForEachLine(content, [&](QByteArrayView line) { loader.Take(line); });
}

void Load(LineReader& reader, GridModel& grid) {
    Loader loader(grid);
    QByteArrayView line;
    while (reader.NextLine(&line)) {
        loader.Take(line);
    }
}

}  // namespace GridFile
