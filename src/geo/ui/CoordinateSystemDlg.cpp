/*
 * Builds the chooser. A three-column QStandardItemModel is filled once with the local grid and
 * then every catalogue entry, and a single-row table sees it through a WordFilter proxy. Each
 * keystroke in the search box hands the proxy new words. Whether a row is selected decides whether
 * OK is enabled. accept turns the selected row's code cell back into a CoordinateSystem. Fill must
 * run before SelectSystem, which looks for the starting system's EPSG code among the rows.
 */
#include "geo/ui/CoordinateSystemDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "captions/InterfaceTexts.h"
#include "geo/SystemCatalog.h"
#include "platform/ui/ScreenRoom.h"

namespace {

// The filter searches the columns from kCode through kArea in turn, so a column added after kArea
// would not be searched.
enum Column { kCode, kName, kArea };
// The row's EPSG code (0 for the local grid), kept on the code cell.
constexpr int kEpsgRole = Qt::UserRole + 1;

// Keeps the rows that hold every word typed, in any column and any order ("utm 33n" finds
// "WGS 84 / UTM zone 33N").
class WordFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Splitting on spaces with empty parts skipped means repeated or leading spaces add no empty
    // word, and an empty search shows every row; invalidateFilter reruns filterAcceptsRow over all
    // rows.
    void SetWords(const QString& text) {
        m_words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        invalidateFilter();
    }

protected:
    // The three cells are joined with a line break after each, so a word can never match across
    // two cells: "32633wgs" finds nothing, though "32633" and "wgs" each match row EPSG:32633.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (m_words.isEmpty()) {
            return true;
        }
        QString text;
        for (int column = kCode; column <= kArea; ++column) {
            text += sourceModel()->index(row, column, parent).data().toString();
            text += QLatin1Char('\n');
        }
        for (const QString& word : m_words) {
            if (!text.contains(word, Qt::CaseInsensitive)) {
                return false;
            }
        }
        return true;
    }

private:
    QStringList m_words;
};

}  // namespace

// m_chosen starts as the current system, so Chosen() still returns it when the dialog is
// cancelled.
CoordinateSystemDlg::CoordinateSystemDlg(const Geo::CoordinateSystem& current, QWidget* parent)
    : QDialog(parent), m_chosen(current) {
    setObjectName(QStringLiteral("CoordinateSystemDlg"));
    setWindowTitle(LookupText(Texts::kSystemTitle));

    auto* hint = new QLabel(LookupText(Texts::kSystemNote), this);
    hint->setWordWrap(true);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchEdit"));
    m_search->setPlaceholderText(LookupText(Texts::kSystemSearch));
    m_search->setClearButtonEnabled(true);

    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels({LookupText(Texts::kSystemCode),
                                        LookupText(Texts::kSystemName),
                                        LookupText(Texts::kSystemArea)});
    // The table shows proxy rows, so every index read from the table or m_filter (SelectSystem,
    // accept, the row count) is a proxy index over the filtered rows.
    m_filter = new WordFilter(this);
    m_filter->setSourceModel(m_model);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("systemTable"));
    m_table->setModel(m_filter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setText(LookupText(Texts::kSystemOk));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(LookupText(Texts::kSystemCancel));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_search);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    ResizeWithin(*this, QSize(820, 520), RoomOnScreen(*this));

    // The rows must exist before SelectSystem below looks for the current code.
    Fill();
    m_table->setColumnWidth(kCode, 90);
    m_table->setColumnWidth(kName, 300);

    // Filtering can remove the selected row; the first row left is then selected so OK stays
    // usable, and an empty result leaves nothing selected.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        static_cast<WordFilter*>(m_filter)->SetWords(text);
        if (!m_table->selectionModel()->hasSelection() && m_filter->rowCount() > 0) {
            m_table->selectRow(0);
        }
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CoordinateSystemDlg::OnSelectionChanged);
    connect(m_table, &QTableView::doubleClicked, this, &CoordinateSystemDlg::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &CoordinateSystemDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CoordinateSystemDlg::reject);

    // A code not found leaves no row selected and fires no selectionChanged, so OnSelectionChanged
    // is called directly to disable OK.
    SelectSystem(current.epsg);
    OnSelectionChanged();
    m_search->setFocus();
}

// The local grid is always the first row, with EPSG 0, which accept maps back to the default
// system. The code is stored as a number under kEpsgRole, so lookups need not parse "EPSG:n".
void CoordinateSystemDlg::Fill() {
    const auto addRow = [this](int epsg, const QString& code, const QString& name,
                               const QString& area) {
        auto* codeItem = new QStandardItem(code);
        codeItem->setData(epsg, kEpsgRole);
        m_model->appendRow({codeItem, new QStandardItem(name), new QStandardItem(area)});
    };
    addRow(0, QStringLiteral("local"), LookupText(Texts::kSystemLocal),
           LookupText(Texts::kSystemLocalArea));
    for (const Geo::CatalogEntry& entry : Geo::ProjectedSystems()) {
        addRow(entry.epsg, QStringLiteral("EPSG:%1").arg(entry.epsg), entry.name, entry.area);
    }
}

// Searches the rows the filter currently shows; the first match is selected and centred, and no
// match leaves the selection as it was.
void CoordinateSystemDlg::SelectSystem(int epsg) {
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        if (m_filter->index(row, kCode).data(kEpsgRole).toInt() == epsg) {
            m_table->selectRow(row);
            m_table->scrollTo(m_filter->index(row, kCode), QAbstractItemView::PositionAtCenter);
            return;
        }
    }
}

void CoordinateSystemDlg::OnSelectionChanged() {
    m_okButton->setEnabled(m_table->selectionModel()->hasSelection());
}

int CoordinateSystemDlg::VisibleRows() const {
    return m_filter->rowCount();
}

// OK, a double click and the button box all arrive here; with no row selected it returns without
// closing. EPSG 0 yields the local grid, any other code a system named from that row's name cell.
void CoordinateSystemDlg::accept() {
    const QModelIndexList rows = m_table->selectionModel()->selectedRows(kCode);
    if (rows.isEmpty()) {
        return;
    }
    const int epsg = rows.first().data(kEpsgRole).toInt();
    m_chosen = epsg == 0
                   ? Geo::CoordinateSystem{}
                   : Geo::CoordinateSystem{
                         epsg, rows.first().sibling(rows.first().row(), kName).data().toString()};
    QDialog::accept();
}
