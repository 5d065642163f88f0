// The data page's coordinate import (context menu "Coor Import").
#include <QByteArray>

#include "captions/InterfaceTexts.h"
#include "convert/CoordinateImport.h"
#include "convert/ui/CInputTypeDlg.h"
#include "files/FileResult.h"
#include "files/LineReader.h"
#include "files/TextFileReader.h"
#include "platform/Desktop.h"
#include "text/TextFile.h"
#include "transfer/ui/CDataPage.h"

void CDataPage::ImportCoordinates() {
    if (!MayEndDownload() || !MayDiscardGrid()) {
        return;
    }
    CInputTypeDlg dialog(m_desktop, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    LineReader reader(dialog.Path());
    if (const FileResult opened = reader.Open(false); !opened.Ok()) {
        // The grid keeps what it showed: nothing was read that could replace it.
        m_desktop.ShowMessage(FileMessages::For(opened), Desktop::Icon::Exclamation);
        return;
    }
    {
        // One step: Undo brings back the grid as it was before the import.
        GridHistory::Step step(m_history, LookupText(Texts::kStepImport));
        CoordinateImport::Import(reader, dialog.Layout(), m_gridModel);
    }
    if (const FileResult read = reader.Result(); !read.Ok()) {
        // What was read stays (unsaved, and Undo brings back the grid as it was).
        m_desktop.ShowMessage(FileMessages::For(read), Desktop::Icon::Exclamation);
    }
}
