#include "convert/CoordinateImport.h"

#include <optional>

#include "convert/CoordinateReader.h"
#include "files/LineReader.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "text/TextFile.h"

namespace CoordinateImport {

void SetImportLayout(GridModel& grid) {
    GridModel::BulkUpdate bulk(grid);
    // Nothing of an earlier download or file may stay beside the imported values.
    grid.Clear();
    GridLayout::SetColumnTitles(
        grid, {QStringLiteral("    Pt#"), QStringLiteral("      X"), QStringLiteral("      Y"),
               QStringLiteral("      Z"), QStringLiteral("   PCode"), QString(), QString()});
    GridLayout::SetColumnWidths(grid, {1000, 1250, 1250, 1250, 1250, 1200, 1200});
}

namespace {

// Fills the grid line by line; the grid sees one bulk change.
class Importer {
public:
    Importer(GridModel& grid, int layout) : m_grid(grid), m_bulk(grid), m_layout(layout) {
        SetImportLayout(grid);
    }
    ~Importer() {
        if (m_row < GridLayout::kResetRows) {
            m_grid.SetRows(GridLayout::kResetRows);
        }
        // Imported points live only in the grid until it is saved.
        m_grid.EditState().MarkEdited();
    }
    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;

    void Take(QByteArrayView line) {
        ++m_row;
        m_grid.SetRows(m_row + 1);
        if (const std::optional<CoordinateBytes> point = ReadCoordinateBytes(line, m_layout)) {
            const QByteArrayView cells[] = {point->pointNumber, point->x, point->y, point->z};
            m_grid.SetRowBytes(m_row, cells, true);
        } else {
            m_grid.SetRowBytes(m_row, {}, true);  // the line still takes its numbered row
        }
    }
    int Lines() const { return m_row; }

private:
    GridModel& m_grid;
    GridModel::BulkUpdate m_bulk;
    int m_layout;
    int m_row = 0;
};

}  // namespace

int Import(QByteArrayView content, int layout, GridModel& grid) {
    Importer importer(grid, layout);
    TextFile::ForEachLine(content, [&](QByteArrayView line) { importer.Take(line); });
    return importer.Lines();
}

int Import(LineReader& reader, int layout, GridModel& grid) {
    Importer importer(grid, layout);
    QByteArrayView line;
    while (reader.NextLine(&line)) {
        importer.Take(line);
    }
    return importer.Lines();
}

}  // namespace CoordinateImport
