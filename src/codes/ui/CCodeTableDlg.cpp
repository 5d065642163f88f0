/*
 * Edits the code table in a dialog. The constructor builds the widgets, loads the table in use and
 * shows it. Each row keeps code and layer as plain items, and colour, symbol and line kind as cell
 * widgets. Entries and Controls read the grid back, and accept builds a CodeTable from them,
 * saving it only when no error came back. Show refills the whole grid, so Default table replaces
 * any unsaved edits.
 */
#include "codes/ui/CCodeTableDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "captions/InterfaceTexts.h"
#include "codes/CodeTableFile.h"
#include "plan/render/PlanPainter.h"
#include "platform/Desktop.h"
#include "platform/ui/ScreenRoom.h"

namespace {

// The columns in grid order; kColumns is their count, used when the table widget is made.
enum Column { kCode, kLayer, kColour, kSymbol, kLine, kColumns };

// Draws the symbol centred at 9,9 on an 18 by 18 transparent pixmap, with black as its colour.
QIcon SymbolIcon(PointSymbol symbol) {
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintCodeSymbol(painter, symbol, QPointF(9, 9), Qt::black, 6);
    return QIcon(pixmap);
}

// Paints the swatch at the label's current size, so the label must already be sized; AddRow fixes
// it at 22 by 16 before the first call. The tooltip gives the number and the colour's hex name.
void ShowColour(QLabel& swatch, const QSpinBox& number) {
    const QColor colour = CadColour(number.value());
    QPixmap pixmap(swatch.size());
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    // Shrinking by one pixel keeps the one-pixel outline inside the pixmap; a plain drawRect would
    // fall past the right and bottom edges.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    // The painter is ended before setPixmap takes the pixmap, so no painting is still active on
    // it.
    painter.end();
    swatch.setPixmap(pixmap);
    swatch.setToolTip(LookupText(Texts::kTipColour).arg(number.value()).arg(colour.name()));
}

}  // namespace

CCodeTableDlg::CCodeTableDlg(Desktop& desktop, const QString& programDir, QWidget* parent)
    : QDialog(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("CCodeTableDlg"));
    setWindowTitle(LookupText(Texts::kCodesTitle));
    BuildControls();
    const QString path = CodeTableFile::PathInUse(programDir);
    CodeTableFile::Loaded loaded = CodeTableFile::Load(path);
    // An empty path means no file of the user's is in use, so the label names the default table
    // instead.
    m_pathLabel->setText(path.isEmpty() ? LookupText(Texts::kCodesDefaultInUse)
                                        : LookupText(Texts::kCodesInUse).arg(path));
    if (!loaded.Ok()) {
        // The table in use is damaged: say where, and start from the shipped one.
        m_desktop.ShowMessage(loaded.error, Desktop::Icon::Exclamation);
        // The label still shows the damaged file's path, set above; only the grid starts from the
        // shipped table.
        loaded = CodeTableFile::Load({});
    }
    Show(loaded.table);
}

void CCodeTableDlg::BuildControls() {
    m_pathLabel = new QLabel(this);
    m_pathLabel->setObjectName(QStringLiteral("pathLabel"));
    m_pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* controls = new QGroupBox(LookupText(Texts::kCodesWords), this);
    m_startEdit = new QLineEdit(controls);
    m_startEdit->setObjectName(QStringLiteral("startEdit"));
    m_endEdit = new QLineEdit(controls);
    m_endEdit->setObjectName(QStringLiteral("endEdit"));
    m_closeEdit = new QLineEdit(controls);
    m_closeEdit->setObjectName(QStringLiteral("closeEdit"));
    auto* words = new QHBoxLayout(controls);
    for (auto [label, edit] :
         {std::pair{&Texts::kCodesStart, m_startEdit}, std::pair{&Texts::kCodesEnd, m_endEdit},
          std::pair{&Texts::kCodesClose, m_closeEdit}}) {
        edit->setMaximumWidth(80);
        words->addWidget(new QLabel(LookupText(*label), controls));
        words->addWidget(edit);
        words->addSpacing(8);
    }
    words->addStretch(1);

    // The grid starts with no rows; Show fills them.
    m_table = new QTableWidget(0, kColumns, this);
    m_table->setObjectName(QStringLiteral("codeTable"));
    m_table->setHorizontalHeaderLabels(
        {LookupText(Texts::kCodesCode), LookupText(Texts::kCodesLayer),
         LookupText(Texts::kCodesColour), LookupText(Texts::kCodesSymbol),
         LookupText(Texts::kCodesLine)});
    m_table->verticalHeader()->setDefaultSectionSize(26);
    // The last column, Line, takes any spare width as the dialog grows.
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setColumnWidth(kCode, 130);
    m_table->setColumnWidth(kLayer, 150);
    m_table->setColumnWidth(kColour, 90);
    m_table->setColumnWidth(kSymbol, 110);

    m_addButton = new QPushButton(LookupText(Texts::kCodesAdd), this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_removeButton = new QPushButton(LookupText(Texts::kCodesRemove), this);
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    m_defaultButton = new QPushButton(LookupText(Texts::kCodesDefault), this);
    m_defaultButton->setObjectName(QStringLiteral("defaultButton"));
    auto* rowButtons = new QHBoxLayout;
    for (QPushButton* button : {m_addButton, m_removeButton, m_defaultButton}) {
        // With auto-default off, a focused row button does not become the default, so Enter goes
        // to OK rather than adding or removing a row.
        button->setAutoDefault(false);
        rowButtons->addWidget(button);
    }
    rowButtons->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Ok)->setText(LookupText(Texts::kCodesOk));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(LookupText(Texts::kCodesCancel));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pathLabel);
    layout->addWidget(controls);
    layout->addWidget(m_table, 1);
    layout->addLayout(rowButtons);
    layout->addWidget(buttons);
    OpenAtUsualSize(*this, *m_table, QSize(640, 360));

    connect(buttons, &QDialogButtonBox::accepted, this, &CCodeTableDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCodeTableDlg::reject);
    // A new row gets CodeStyle's defaults, and its code cell opens for typing straight away.
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        AddRow(CodeStyle{});
        m_table->setCurrentCell(m_table->rowCount() - 1, kCode);
        m_table->editItem(m_table->item(m_table->rowCount() - 1, kCode));
    });
    connect(m_removeButton, &QPushButton::clicked, this, [this] {
        const int row = m_table->currentRow();
        // currentRow is -1 when no row is current, for example in an empty grid, and then nothing
        // is removed.
        if (row >= 0) {
            m_table->removeRow(row);
        }
    });
    // Loads the shipped table again on each click and replaces the grid, control words included.
    // Nothing is saved until OK.
    connect(m_defaultButton, &QPushButton::clicked, this,
            [this] { Show(CodeTableFile::Load({}).table); });
}

void CCodeTableDlg::Show(const CodeTable& table) {
    m_startEdit->setText(table.Controls().start);
    m_endEdit->setText(table.Controls().end);
    m_closeEdit->setText(table.Controls().close);
    // Clearing the rows also deletes their cell widgets before the new rows are added.
    m_table->setRowCount(0);
    for (const CodeStyle& style : table.Styles()) {
        AddRow(style);
    }
}

void CCodeTableDlg::AddRow(const CodeStyle& style) {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, kCode, new QTableWidgetItem(style.code));
    m_table->setItem(row, kLayer, new QTableWidgetItem(style.layer));

    // The colour as a swatch beside its number, which follows the number.
    auto* colourCell = new QWidget(m_table);
    auto* swatch = new QLabel(colourCell);
    swatch->setObjectName(QStringLiteral("swatch"));
    swatch->setFixedSize(22, 16);
    auto* colour = new QSpinBox(colourCell);
    colour->setObjectName(QStringLiteral("colour"));
    // setValue clamps to this range, so a stored 0 would show as 1.
    colour->setRange(1, 255);
    colour->setValue(style.colour);
    colour->setFrame(false);
    auto* cellLayout = new QHBoxLayout(colourCell);
    cellLayout->setContentsMargins(4, 0, 0, 0);
    cellLayout->setSpacing(4);
    cellLayout->addWidget(swatch);
    cellLayout->addWidget(colour, 1);
    m_table->setCellWidget(row, kColour, colourCell);
    // The swatch is the connection's context, so the connection ends with the swatch, and each
    // change of the number repaints the swatch.
    connect(colour, &QSpinBox::valueChanged, swatch,
            [swatch, colour] { ShowColour(*swatch, *colour); });
    ShowColour(*swatch, *colour);

    auto* symbol = new QComboBox(m_table);
    for (const PointSymbol each : CodeTable::AllSymbols()) {
        // Entries casts the current index back to a PointSymbol, and the line above sets the index
        // from one. An item's place must therefore equal its symbol's value.
        symbol->addItem(SymbolIcon(each), LookupText(Texts::kCodesSymbols[static_cast<int>(each)]));
    }
    symbol->setCurrentIndex(static_cast<int>(style.symbol));
    m_table->setCellWidget(row, kSymbol, symbol);

    auto* line = new QComboBox(m_table);
    // The same holds for the line kind: index and LineKind value are converted both ways, so the
    // items follow the enum's values.
    for (const LineKind each : {LineKind::None, LineKind::Open, LineKind::Closed}) {
        line->addItem(LookupText(Texts::kCodesLines[static_cast<int>(each)]));
    }
    line->setCurrentIndex(static_cast<int>(style.line));
    m_table->setCellWidget(row, kLine, line);
}

QList<CodeStyle> CCodeTableDlg::Entries() const {
    QList<CodeStyle> entries;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        CodeStyle style;
        // item is null for a cell that has none, and the text is then empty.
        const QTableWidgetItem* code = m_table->item(row, kCode);
        const QTableWidgetItem* layer = m_table->item(row, kLayer);
        style.code = code != nullptr ? code->text() : QString();
        style.layer = layer != nullptr ? layer->text() : QString();
        // Relies on every row having come from AddRow, which sets all three cell widgets and names
        // the spin box colour.
        style.colour = m_table->cellWidget(row, kColour)
                           ->findChild<QSpinBox*>(QStringLiteral("colour"))
                           ->value();
        style.symbol = static_cast<PointSymbol>(
            qobject_cast<QComboBox*>(m_table->cellWidget(row, kSymbol))->currentIndex());
        style.line = static_cast<LineKind>(
            qobject_cast<QComboBox*>(m_table->cellWidget(row, kLine))->currentIndex());
        entries.append(style);
    }
    return entries;
}

ControlWords CCodeTableDlg::Controls() const {
    // The words are trimmed, so spaces typed around a control word do not become part of it.
    return {m_startEdit->text().trimmed(), m_endEdit->text().trimmed(),
            m_closeEdit->text().trimmed()};
}

void CCodeTableDlg::accept() {
    std::optional<CodeTableError> error;
    // FromEntries reports the first fault through error; the table is saved only when none comes
    // back.
    const CodeTable table = CodeTable::FromEntries(Controls(), Entries(), &error);
    if (error) {
        // error->line counts from 1, so row 1 selects grid row 0. A line of 0 or less is a fault
        // tied to no row, and only the reason is shown.
        m_desktop.ShowMessage(error->line > 0
                                  ? LookupText(Texts::kCodesRow).arg(error->line).arg(error->reason)
                                  : error->reason,
                              Desktop::Icon::Exclamation);
        if (error->line > 0) {
            m_table->setCurrentCell(error->line - 1, kCode);
        }
        // Returning without QDialog::accept keeps the dialog open with the user's edits.
        return;
    }
    const FileResult saved = CodeTableFile::Save(table);
    if (!saved.Ok()) {
        // A failed save also keeps the dialog open, so nothing typed is lost.
        m_desktop.ShowMessage(FileMessages::For(saved), Desktop::Icon::Exclamation);
        return;
    }
    // The dialog closes as accepted only after the table was both valid and saved.
    QDialog::accept();
}
