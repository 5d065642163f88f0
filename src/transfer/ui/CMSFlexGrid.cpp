#include "transfer/ui/CMSFlexGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "grid/GridModel.h"

namespace {

// The in-place cell editor: a plain line edit with its whole text selected, committed when it
// loses the focus (the delegate's default) or on Enter.
class CellEditDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setObjectName(QStringLiteral("m_cellEdit"));
        return editor;
    }
};

}  // namespace

CMSFlexGrid::CMSFlexGrid(GridModel& model, QWidget* parent) : QTableView(parent), m_model(model) {
    setModel(&m_model);
    setItemDelegate(new CellEditDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // Uniform rows keep the view fast with hundreds of thousands of records.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(8);

    connect(&m_model, &GridModel::columnWidthChanged, this,
            [this](int col, int twips) { ApplyColumnWidth(col, twips); });
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { ApplyAllColumnWidths(); });
    connect(&m_model, &QAbstractItemModel::columnsInserted, this,
            [this] { ApplyAllColumnWidths(); });
    connect(&m_model, &QAbstractItemModel::headerDataChanged, this,
            [this] { ApplyAllColumnWidths(); });
    connect(&m_model, &QAbstractItemModel::rowsInserted, this,
            [this] { ApplyColumnWidth(0, m_model.ColWidth(0)); });
    ApplyAllColumnWidths();
}

int CMSFlexGrid::Rows() const {
    return m_model.Rows();
}
void CMSFlexGrid::SetRows(int rows) {
    m_model.SetRows(rows);
}
int CMSFlexGrid::Cols() const {
    return m_model.Cols();
}
void CMSFlexGrid::SetCols(int cols) {
    m_model.SetCols(cols);
}

QString CMSFlexGrid::TextMatrix(int row, int col) const {
    return m_model.TextMatrix(row, col);
}

void CMSFlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    m_model.SetTextMatrix(row, col, text);
}

int CMSFlexGrid::ColWidth(int col) const {
    return m_model.ColWidth(col);
}
void CMSFlexGrid::SetColWidth(int col, int twips) {
    m_model.SetColWidth(col, twips);
}
void CMSFlexGrid::Clear() {
    m_model.Clear();
}
void CMSFlexGrid::Refresh() {
    viewport()->update();
}

int CMSFlexGrid::Row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : -1;
}

int CMSFlexGrid::Col() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

int CMSFlexGrid::TwipsToPixels(int twips) const {
    // Integer twips-per-pixel factor, as the grid control computes it.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const int twipsPerPixel = std::max(1, 1440 / dpi);
    return twips / twipsPerPixel;
}

void CMSFlexGrid::ApplyColumnWidth(int col, int twips) {
    if (col < 0 || col >= m_model.Cols()) {
        return;
    }
    // The widths in twips were chosen for a small dialog font. Never let a title, or the
    // largest row number, be cut off by a larger desktop font: widen to fit those.
    constexpr int kPadding = 10;
    int needed = horizontalHeader()->fontMetrics().horizontalAdvance(m_model.TextMatrix(0, col));
    if (col == 0) {
        needed = std::max(needed, fontMetrics().horizontalAdvance(
                                      QString::number(std::max(m_model.Rows() - 1, 0))));
    }
    setColumnWidth(col, std::max(TwipsToPixels(twips), needed > 0 ? needed + kPadding : 0));
}

void CMSFlexGrid::ApplyAllColumnWidths() {
    for (int col = 0; col < m_model.Cols(); ++col) {
        ApplyColumnWidth(col, m_model.ColWidth(col));
    }
}
