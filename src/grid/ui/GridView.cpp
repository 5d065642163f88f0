#include "grid/ui/GridView.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "captions/InterfaceTexts.h"
#include "convert/CellMeaning.h"
#include "grid/GridHistory.h"
#include "grid/GridModel.h"
#include "grid/ui/FrozenNumberColumn.h"
#include "grid/ui/GridKeyHandler.h"

namespace {

// The in-place cell editor: a plain line edit with its whole text selected, committed when it
// loses the focus (the delegate's default) or on Enter. What it writes is one undo step.
class CellEditDelegate final : public QStyledItemDelegate {
public:
    explicit CellEditDelegate(GridView& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (GridHistory* history = m_grid.History()) {
            GridHistory::Step step(*history, LookupText(Texts::kStepTyping));
            QStyledItemDelegate::setModelData(editor, model, index);
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setObjectName(QStringLiteral("m_cellEdit"));
        return editor;
    }

private:
    GridView& m_grid;
};

}  // namespace

GridView::GridView(GridModel& model, QWidget* parent) : QTableView(parent), m_model(model) {
    setModel(&m_model);
    setItemDelegate(new CellEditDelegate(*this));
    // F2 or typing starts the editor as in a spreadsheet; what is typed replaces the cell.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // A block of cells, for copy, paste and Delete.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab leaves the grid for the buttons; the arrow keys move between cells.
    setTabKeyNavigation(false);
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

    m_keys = new GridKeyHandler(*this);
    // Sideways by pixels, so no column is ever half hidden under the frozen row numbers.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_frozen = new FrozenNumberColumn(*this);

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

void GridView::CommitOpenEditor() {
    if (!IsEditing()) {
        return;
    }
    const QList<QWidget*> editors = viewport()->findChildren<QWidget*>(QStringLiteral("m_cellEdit"),
                                                                       Qt::FindDirectChildrenOnly);
    for (QWidget* editor : editors) {
        if (editor->isVisible()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
    }
}

bool GridView::HasRecords() const {
    // Stops at the first record: a grid with records has one near the top.
    for (int row = 1; row < m_model.Rows(); ++row) {
        for (int col = 1; col < m_model.Cols(); ++col) {
            if (!m_model.Cell(row, col).isEmpty()) {
                return true;
            }
        }
    }
    return false;
}

void GridView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (m_emptyHint.isEmpty() || HasRecords()) {
        return;
    }
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // Beside the row numbers, in the upper part of the empty rows.
    const QRect area = viewport()->rect().adjusted(columnWidth(0) + 24, 24, -24, -24);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    // On a plain ground, so the grid lines do not run through the words.
    const QRect text = painter.boundingRect(area, flags, m_emptyHint);
    painter.fillRect(text.adjusted(-12, -8, 12, 8), palette().color(QPalette::Base));
    painter.drawText(area, flags, m_emptyHint);
}

QString GridView::CellToolTip(const QModelIndex& index) const {
    return index.isValid() ? CellMeaning::Describe(m_model, index.row() + 1, index.column())
                           : QString();
}

bool GridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString tip = CellToolTip(index);
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
        }
        return true;
    }
    return QTableView::viewportEvent(event);
}

QSize GridView::sizeHint() const {
    const int width =
        horizontalHeader()->length() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return {width, QTableView::sizeHint().height()};
}

int GridView::TwipsToPixels(int twips) const {
    // Integer twips-per-pixel factor, as the grid control computes it.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const int twipsPerPixel = std::max(1, 1440 / dpi);
    return twips / twipsPerPixel;
}

void GridView::ApplyColumnWidth(int col, int twips) {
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

void GridView::ApplyAllColumnWidths() {
    for (int col = 0; col < m_model.Cols(); ++col) {
        ApplyColumnWidth(col, m_model.ColWidth(col));
    }
}

QModelIndex GridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // Moving left onto a cell under the frozen column scrolls it out from under it.
    const int frozenWidth = columnWidth(0);
    if (cursorAction == MoveLeft && current.column() > 0 &&
        visualRect(current).topLeft().x() < frozenWidth) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                        visualRect(current).topLeft().x() - frozenWidth);
    }
    return current;
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.column() > 0) {
        QTableView::scrollTo(index, hint);
        const int x = visualRect(index).topLeft().x();
        if (x < columnWidth(0)) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - columnWidth(0));
        }
    } else {
        // The row numbers are always in view; only scroll up or down.
        const int sideways = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(sideways);
    }
}
