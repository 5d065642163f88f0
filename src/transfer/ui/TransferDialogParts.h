#pragma once

class QDialog;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Pieces the Download and Upload dialogs share.
namespace TransferDialogParts {

// The file chooser's filter list of both dialogs.
inline constexpr const char* kFileFilters = "*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.*|*.*|";

// The read-only, full-width box that shows the chosen file.
QLineEdit* MakeFileBox(QWidget* parent, const char* objectName);
// A push button that Enter does not press unless it is the default.
QPushButton* MakeButton(QWidget* parent, const char* objectName);
// The word-wrapped note inside `group`.
QLabel* MakeNote(QWidget* group);
// OK and Cancel ("okButton", "cancelButton") wired to accept and reject.
QDialogButtonBox* MakeOkCancel(QDialog* dialog);

}  // namespace TransferDialogParts
