#include "app/MainStatusBar.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "platform/Desktop.h"

MainStatusBar::MainStatusBar(Desktop& desktop, QWidget* parent)
    : QStatusBar(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("mainStatusBar"));
    setSizeGripEnabled(true);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("statusMessage"));
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_openFolder = new QPushButton(QStringLiteral("Open folder"), this);
    m_openFolder->setObjectName(QStringLiteral("openFolderButton"));
    m_openFolder->setAutoDefault(false);
    m_openFolder->setFocusPolicy(Qt::TabFocus);
    m_openFolder->hide();  // until a file has been written
    m_transfer = new QLabel(this);
    m_transfer->setObjectName(QStringLiteral("transferStatus"));
    addWidget(m_message, 1);
    addWidget(m_openFolder);
    addPermanentWidget(m_transfer);
    m_checks = new QLabel(this);
    m_checks->setObjectName(QStringLiteral("checksStatus"));
    addPermanentWidget(m_checks);
    connect(m_openFolder, &QPushButton::clicked, this, &MainStatusBar::OpenFolder);
}

QString MainStatusBar::Message() const {
    return m_message->text();
}

QString MainStatusBar::TransferText() const {
    return m_transfer->text();
}

void MainStatusBar::ShowFileWritten(const QString& summary, const QString& path, bool opened) {
    m_folder = QFileInfo(path).absolutePath();
    m_message->setText(
        opened ? summary
               : summary + QStringLiteral(". No program is set up to open this type of file."));
    m_message->setToolTip(path);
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
    if (m_folder.isEmpty()) {
        return;
    }
    if (!m_desktop.OpenWithAssociatedProgram(m_folder)) {
        m_message->setText(QStringLiteral("No program is set up to open folders: ") + m_folder);
    }
}
