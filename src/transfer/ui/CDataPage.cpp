/*
 * Builds the data page: the grid with its undo history, a scrollable side column with the port
 * buttons (download, upload, close) and the file buttons (open, save, clear), and the page's
 * actions and context menu. The constructor builds the controls before the actions and texts,
 * since both use those widgets, and connects a timer to OnTimer without starting it. Close and
 * Escape share one path, and the destructor stops any running transfer.
 */
#include "transfer/ui/CDataPage.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "captions/InterfaceTexts.h"
#include "captions/Mnemonic.h"
#include "grid/GridLayout.h"
#include "grid/ui/GridKeyHandler.h"
#include "grid/ui/GridView.h"
#include "platform/Desktop.h"
#include "platform/ui/ScreenRoom.h"
#include "transfer/TransferProgress.h"
#include "transfer/UploadJob.h"

CDataPage::CDataPage(Desktop& desktop, QWidget* parent) : QWidget(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("CDataPage"));
    BuildControls();
    BuildActions();
    ApplyInterfaceTexts();
    GridLayout::ResetGrid(m_gridModel);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("pageTimer"));
    connect(m_timer, &QTimer::timeout, this, &CDataPage::OnTimer);
}

CDataPage::~CDataPage() {
    // Any transfer still running is stopped before the page's members are destroyed.
    StopTransfer();
}

void CDataPage::BuildControls() {
    m_grid = new GridView(m_gridModel, this);
    m_grid->setObjectName(QStringLiteral("m_grid"));
    m_grid->SetHistory(&m_history);
    // The empty grid shows three hint paragraphs, each separated by a blank line.
    m_grid->SetEmptyHint(LookupText(Texts::kHintNoRecords) + QStringLiteral("\n\n") +
                         LookupText(Texts::kHintDownload) + QStringLiteral("\n\n") +
                         LookupText(Texts::kHintOpen));

    auto makeButton = [this](const char* name) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(name));
        // No button becomes the default on focus; keyPressEvent routes Enter instead.
        button->setAutoDefault(false);
        button->setMinimumWidth(72);
        return button;
    };
    m_downloadButton = makeButton("downloadButton");
    m_uploadButton = makeButton("uploadButton");
    m_closeButton = makeButton("closeButton");
    m_openButton = makeButton("openButton");
    m_saveButton = makeButton("saveButton");
    m_clearButton = makeButton("clearButton");

    m_comGroup = new QGroupBox(this);
    m_comGroup->setObjectName(QStringLiteral("comGroup"));
    auto* comLayout = new QVBoxLayout(m_comGroup);
    comLayout->addWidget(m_downloadButton);
    comLayout->addWidget(m_uploadButton);
    comLayout->addWidget(m_closeButton);

    m_fileGroup = new QGroupBox(this);
    m_fileGroup->setObjectName(QStringLiteral("fileGroup"));
    auto* fileLayout = new QVBoxLayout(m_fileGroup);
    fileLayout->addWidget(m_openButton);
    fileLayout->addWidget(m_saveButton);
    fileLayout->addWidget(m_clearButton);

    // The buttons scroll rather than setting the window's least height (a small screen, a large
    // scale factor).
    auto* sideColumn = new QWidget;
    // The column is built without a parent and then handed to the scroll area below.
    auto* side = new QVBoxLayout(sideColumn);
    side->setContentsMargins(0, 0, 0, 0);
    side->addSpacing(12);
    side->addWidget(m_comGroup);
    side->addSpacing(24);
    side->addWidget(m_fileGroup);
    side->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // Stretch 1 gives the grid all spare width; the side column keeps its own.
    layout->addWidget(m_grid, 1);
    auto* sideScroll = new VerticalScrollArea(sideColumn);
    sideScroll->setObjectName(QStringLiteral("sideScroll"));
    layout->addWidget(sideScroll);

    connect(m_downloadButton, &QPushButton::clicked, this, &CDataPage::OnDownload);
    connect(m_uploadButton, &QPushButton::clicked, this, &CDataPage::OnUpload);
    connect(m_closeButton, &QPushButton::clicked, this, &CDataPage::OnClose);
    connect(m_clearButton, &QPushButton::clicked, this, &CDataPage::OnClear);
    connect(m_openButton, &QPushButton::clicked, this, &CDataPage::OpenGridFile);
    connect(m_saveButton, &QPushButton::clicked, this, &CDataPage::SaveGridFile);

    connect(m_grid->Keys(), &GridKeyHandler::CellsNotPasted, this, [this](int count) {
        // count is the number of cells that were not pasted, shown in the message.
        m_desktop.ShowMessage(LookupText(Texts::kMessageNotPasted).arg(count),
                              Desktop::Icon::Exclamation);
    });
}

void CDataPage::BuildActions() {
    const auto makeAction = [this](const char* name, const QString& text,
                                   const QList<QKeySequence>& keys, Qt::ShortcutContext context) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        action->setShortcutContext(context);
        // Added to the page so its shortcuts work here, within the context given.
        addAction(action);
        return action;
    };
    // The window's File menu shares these; one action per key, so no two claim it.
    m_openAction = makeAction("actionOpen", LookupCaption(Texts::kMenuOpen), {QKeySequence::Open},
                              Qt::WindowShortcut);
    m_saveAction = makeAction("actionSave", LookupCaption(Texts::kMenuSave), {QKeySequence::Save},
                              Qt::WindowShortcut);
    m_saveAsAction =
        makeAction("actionSaveAs", LookupCaption(Texts::kMenuSaveAs),
                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, Qt::WindowShortcut);
    // Undo and redo belong to the grid: a text box elsewhere keeps its own Ctrl+Z.
    m_undoAction =
        makeAction("actionUndo", QString(), {QKeySequence::Undo}, Qt::WidgetWithChildrenShortcut);
    m_redoAction = makeAction(
        "actionRedo", QString(),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        Qt::WidgetWithChildrenShortcut);
    connect(m_openAction, &QAction::triggered, this, &CDataPage::OpenGridFile);
    connect(m_saveAction, &QAction::triggered, this, &CDataPage::SaveGridFile);
    connect(m_saveAsAction, &QAction::triggered, this, &CDataPage::SaveGridFileAs);
    connect(m_undoAction, &QAction::triggered, this, [this] {
        // The open cell editor is committed first, so an edit in progress reaches the grid before
        // the history steps back.
        m_grid->CommitOpenEditor();
        m_history.Undo();
    });
    connect(m_redoAction, &QAction::triggered, this, [this] {
        m_grid->CommitOpenEditor();
        m_history.Redo();
    });
    connect(&m_history, &GridHistory::changed, this, &CDataPage::UpdateUndoActions);
    // Run once now so the undo and redo actions, created without text, get their captions and
    // enabled state.
    UpdateUndoActions();
}

void CDataPage::UpdateUndoActions() {
    const auto named = [](const QString& verb, const QString& step) {
        // Example: verb "Undo" and step "Paste" give "Undo Paste"; an empty step leaves just
        // "Undo".
        return step.isEmpty() ? verb : verb + u' ' + step;
    };
    m_undoAction->setText(named(LookupCaption(Texts::kMenuUndo), m_history.UndoName()));
    m_undoAction->setEnabled(m_history.CanUndo());
    m_redoAction->setText(named(LookupCaption(Texts::kMenuRedo), m_history.RedoName()));
    m_redoAction->setEnabled(m_history.CanRedo());
}

namespace {

// A button caption with a free access letter, borrowed from the English caption when the
// translation has none to mark.
QString PageCaption(const InterfaceText& text, QString& taken) {
    return WithMnemonic(LookupText(text), QString::fromLatin1(text.defaultText), taken);
}

}  // namespace

void CDataPage::ApplyInterfaceTexts() {
    // Access letters in the buttons' order; the menu bar's File, Tool and Help keep theirs.
    QString taken = QStringLiteral("fth");
    // The same `taken` passes through all six calls in order, so each button picks its letter
    // after the ones before it and avoids f, t and h.
    m_downloadButton->setText(PageCaption(Texts::kPageDownload, taken));
    m_uploadButton->setText(PageCaption(Texts::kPageUpload, taken));
    m_closeButton->setText(PageCaption(Texts::kPageClose, taken));
    m_openButton->setText(PageCaption(Texts::kPageOpen, taken));
    m_saveButton->setText(PageCaption(Texts::kPageSave, taken));
    m_clearButton->setText(PageCaption(Texts::kPageClear, taken));
    // Group titles carry no access letter.
    m_comGroup->setTitle(LookupText(Texts::kPageCom));
    m_fileGroup->setTitle(LookupText(Texts::kPageFile));
}

void CDataPage::OnClose() {
    if (m_download.IsRunning()) {
        // A running download is stopped with its data kept; the upload branch below is not
        // reached.
        const QString message =
            StopAndKeepDownload(QStringLiteral("The download was stopped by Close."));
        // Nothing is shown when stopping yields no message.
        if (!message.isEmpty()) {
            m_desktop.ShowMessage(message, Desktop::Icon::Exclamation);
        }
        return;
    }
    // Read before StopTransfer, after which the upload no longer counts as running.
    const bool uploading = m_upload.IsRunning();
    // No further line and no end mark: the instrument must not take a shortened list for the
    // whole one.
    StopTransfer();
    // The shared counter goes back to 0, while LinesSent below keeps the count of the stopped run.
    m_upload.ResetProgressCount();
    m_download.Clear();
    // Only a stopped upload changes the progress row and reports; an idle Close just clears.
    if (uploading) {
        ShowStoppedProgress(m_gridModel);
        m_desktop.ShowMessage(StoppedUploadMessage(m_upload.LinesSent()),
                              Desktop::Icon::Exclamation);
    }
}

void CDataPage::OnClear() {
    // Both confirmations must pass, MayEndDownload first; a refusal leaves both the grid and the
    // transfer untouched.
    if (!MayEndDownload() || !MayDiscardGrid()) {
        return;
    }
    ClearGrid();
}

void CDataPage::ClearGrid() {
    // Stops any transfer, clears its progress text, resets the grid and forgets the file path the
    // grid came from.
    StopTransfer();
    m_download.ClearProgressText();
    GridLayout::ClearAndReset(m_gridModel);
    m_document.SetPath(QString());
}

void CDataPage::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // As in a dialog: Enter presses the focused button, otherwise the default one.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
                button->click();
            } else {
                // Download acts as the default button.
                OnDownload();
            }
            return;
        case Qt::Key_Escape:
            // Escape acts as the Close button.
            OnClose();
            return;
        default:
            // Every other key goes to QWidget's handler.
            QWidget::keyPressEvent(event);
    }
}

void CDataPage::contextMenuEvent(QContextMenuEvent* event) {
    QPoint where = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        where = mapToGlobal(QPoint(5, 5));
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("gridContextMenu"));
    // These are the page's own undo and redo actions, so the menu shows their current text and
    // enabled state.
    menu.addAction(m_undoAction);
    menu.addAction(m_redoAction);
    menu.addSeparator();
    menu.addAction(LookupCaption(Texts::kPopupCoorExport), this, &CDataPage::ExportCoordinates);
    menu.addAction(LookupCaption(Texts::kPopupDaExport), this, &CDataPage::ExportDistanceAngle);
    menu.addAction(LookupCaption(Texts::kPopupAngleExport), this, &CDataPage::ExportAngles);
    menu.addSeparator();
    menu.addAction(LookupCaption(Texts::kPopupCoorImport), this, &CDataPage::ImportCoordinates);
    // exec blocks until the menu closes; the menu lives on the stack only for this call.
    menu.exec(where);
}
