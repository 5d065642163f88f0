// The data page's grid file commands: Open and Save.
#include <QByteArray>

#include "convert/GridFile.h"
#include "platform/Desktop.h"
#include "settings/ui/RecentFolderChoosers.h"
#include "text/FileResult.h"
#include "text/TextFile.h"
#include "text/TextFileWriter.h"
#include "transfer/ui/CDataPage.h"
#include "transfer/ui/CMSFlexGrid.h"

namespace {

// Raw download files come first when opening: that is what people open most.
const char* const kOpenFilters = "*.raw|*.raw|*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.*|*.*|";
const char* const kSaveFilters = "*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.raw|*.raw|*.*|*.*|";

}  // namespace

void CDataPage::OpenGridFile() {
    if (!MayEndDownload() || !MayDiscardGrid()) {
        return;
    }
    Desktop::FileDialogRequest request;
    request.filters = QString::fromLatin1(kOpenFilters);
    const QString path =
        RecentFolders::ChooseOpenFile(m_desktop, RecentFolders::Kind::GridFile, request);
    if (path.isEmpty()) {
        return;
    }
    QByteArray content;
    const FileResult read = TextFile::ReadAll(path, &content);
    if (!read.Ok()) {
        m_desktop.ShowMessage(FileMessages::For(read), Desktop::Icon::Exclamation);
        return;
    }
    // Only now, with the file in hand, may the records on screen go.
    ClearGrid();
    GridFile::Load(content, m_gridModel);
    m_gridModel.EditState().MarkSaved();
}

void CDataPage::SaveGridFile() {
    m_grid->CommitOpenEditor();  // Ctrl+S while typing saves what was typed
    Desktop::FileDialogRequest request;
    request.filters = QString::fromLatin1(kSaveFilters);
    request.defaultExtension = QStringLiteral("*.txt");
    request.promptOverwrite = true;
    const QString path =
        RecentFolders::ChooseSaveFile(m_desktop, RecentFolders::Kind::GridFile, request);
    if (path.isEmpty()) {
        return;
    }
    const FileResult written = TextFileWriter::Write(path, GridFile::Format(m_gridModel));
    if (!written.Ok()) {
        m_desktop.ShowMessage(FileMessages::For(written), Desktop::Icon::Exclamation);
        return;
    }
    m_gridModel.EditState().MarkSaved();
}
