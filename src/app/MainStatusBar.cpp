/*
 * Lays out the status bar's parts and fills them through slots: a stretching message with an
 * open-folder button on the left, and on the right the cell meaning, cursor position, transfer
 * text and checks summary. ShowFileWritten records the folder of the file just written, and
 * OpenFolder later hands that folder to the desktop; the getters return each label's current text.
 */
#include "app/MainStatusBar.h"

#include <QFileInfo>
#include <QPushButton>

#include "captions/InterfaceTexts.h"
#include "platform/Desktop.h"
#include "platform/ui/ElidedLabel.h"

MainStatusBar::MainStatusBar(Desktop& desktop, QWidget* parent)
    : QStatusBar(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("mainStatusBar"));
    setSizeGripEnabled(true);
    m_message = new ElidedLabel(this);
    m_message->setObjectName(QStringLiteral("statusMessage"));
    m_openFolder = new QPushButton(LookupText(Texts::kStatusOpenFolder), this);
    m_openFolder->setObjectName(QStringLiteral("openFolderButton"));
    m_openFolder->setAutoDefault(false);
    m_openFolder->setFocusPolicy(Qt::TabFocus);
    m_openFolder->hide();  // until a file has been written
    m_cellMeaning = new ElidedLabel(this);
    m_cellMeaning->setObjectName(QStringLiteral("cellMeaning"));
    // The cell-meaning and cursor labels stay hidden until their Show slots get non-empty text, so
    // an empty one takes no room.
    m_cellMeaning->hide();
    m_cursorPosition = new ElidedLabel(this);
    m_cursorPosition->setObjectName(QStringLiteral("cursorPosition"));
    m_cursorPosition->hide();
    m_transfer = new ElidedLabel(this);
    m_transfer->setObjectName(QStringLiteral("transferStatus"));
    // Plain widgets sit on the left and are hidden while a temporary showMessage runs; permanent
    // ones stay on the right. The message gets stretch 3 against 1 for each of the three elided
    // labels on the right.
    addWidget(m_message, 3);
    addWidget(m_openFolder);
    addPermanentWidget(m_cellMeaning, 1);
    addPermanentWidget(m_cursorPosition, 1);
    addPermanentWidget(m_transfer, 1);
    m_checks = new QLabel(this);
    m_checks->setObjectName(QStringLiteral("checksStatus"));
    // The checks label has no stretch, so it keeps its text's natural width.
    addPermanentWidget(m_checks);
    connect(m_openFolder, &QPushButton::clicked, this, &MainStatusBar::OpenFolder);
}

QString MainStatusBar::Message() const {
    return m_message->text();
}

QString MainStatusBar::TransferText() const {
    return m_transfer->text();
}

QString MainStatusBar::CellMeaningText() const {
    return m_cellMeaning->text();
}

QString MainStatusBar::CursorPositionText() const {
    return m_cursorPosition->text();
}

void MainStatusBar::ShowCursorPosition(const QString& text) {
    m_cursorPosition->setText(text);
    m_cursorPosition->setVisible(!text.isEmpty());
}

void MainStatusBar::ShowCellMeaning(const QString& text) {
    m_cellMeaning->setText(text);
    m_cellMeaning->setVisible(!text.isEmpty());
}

void MainStatusBar::ShowFileWritten(const QString& summary, const QString& path, bool opened) {
    // For "/home/u/out/a.dxf" this keeps "/home/u/out"; a relative path is resolved against the
    // current directory.
    m_folder = QFileInfo(path).absolutePath();
    m_message->setText(
        opened ? summary : summary + QStringLiteral(". ") + LookupText(Texts::kStatusNoProgram));
    // Nothing here hides the button again, so it stays for every later message.
    m_openFolder->show();
}

void MainStatusBar::ShowTransfer(const QString& text) {
    m_transfer->setText(text);
}

QString MainStatusBar::ChecksText() const {
    return m_checks->text();
}

void MainStatusBar::ShowChecks(const QString& text) {
    m_checks->setText(text);
}

void MainStatusBar::OpenFolder() {
    // Nothing has been written yet, so there is no folder to open.
    if (m_folder.isEmpty()) {
        return;
    }
    if (!m_desktop.OpenWithAssociatedProgram(m_folder)) {
        // The failure replaces the written-file message and names the folder.
        m_message->setText(LookupText(Texts::kStatusNoFolderProgram).arg(m_folder));
    }
}
