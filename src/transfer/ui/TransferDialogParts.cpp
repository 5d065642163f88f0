/*
 * Factory functions for the widgets shared by the Download and Upload dialogs. Each one creates
 * its widget under the given parent, which then owns it, and sets an object name so that the
 * widget can be found later. MakeOkCancel also connects the box to the dialog's accept and reject.
 */
#include "transfer/ui/TransferDialogParts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ElidedLabel.h"

namespace TransferDialogParts {

QLineEdit* MakeFileBox(QWidget* parent, const char* objectName) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setReadOnly(true);
    // The width of 260 pixels leaves room for a typical path, and the tooltip set by the dialogs
    // shows the rest.
    box->setMinimumWidth(260);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const char* objectName) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // Only the button a dialog marks as default responds to Enter.
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeNote(QWidget* group) {
    // The note comes from the interface text file and may be long or hold no spaces at all.
    auto* note = new WrapAnywhereLabel(group);
    note->setObjectName(QStringLiteral("noteLabel"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(note);
    return note;
}

QDialogButtonBox* MakeOkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    ok->setObjectName(QStringLiteral("okButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // These captions are fixed and are not looked up from the interface texts.
    ok->setText(QStringLiteral("OK"));
    cancel->setText(QStringLiteral("Cancel"));
    // Neither button is auto-default, so each dialog picks its own default: OK for Download,
    // Browse for Upload.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // accept is virtual, so this connection reaches an override such as CUploadDlg's check of the
    // chosen file.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace TransferDialogParts
