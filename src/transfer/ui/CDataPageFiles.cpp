// The data page's grid file commands: Open, Save and Save As.
#include <QByteArray>

#include "captions/InterfaceTexts.h"
#include "convert/GridFile.h"
#include "files/FileResult.h"
#include "files/LineReader.h"
#include "files/TextFileReader.h"
#include "files/TextFileWriter.h"
#include "grid/ui/GridView.h"
#include "platform/Desktop.h"
#include "settings/RecentFiles.h"
#include "settings/ui/RecentFolderChoosers.h"
#include "text/TextFile.h"
#include "transfer/ui/CDataPage.h"

namespace {

// Every kind a grid comes from in one filter first, then each kind alone.
QString OpenFilters() {
    return LookupText(Texts::kFilterAllSurvey) +
           QStringLiteral(
               "|*.raw;*.txt;*.csv;*.dat|*.raw|*.raw|*.txt|*.txt|*.dat|*.dat|*.csv|"
               "*.csv|*.*|*.*|");
}
const char* const kSaveFilters = "*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.raw|*.raw|*.*|*.*|";

}  // namespace

void CDataPage::OpenGridFile() {
    if (!MayEndDownload() || !MayDiscardGrid()) {
        return;
    }
    Desktop::FileDialogRequest request;
    request.filters = OpenFilters();
    const QString path =
        RecentFolders::ChooseOpenFile(m_desktop, RecentFolders::Kind::GridFile, request);
    if (path.isEmpty()) {
        return;
    }
    LoadGridFile(path);
}

bool CDataPage::OpenGridFilePath(const QString& path) {
    return MayDiscardGrid() && LoadGridFile(path);
}

bool CDataPage::LoadGridFile(const QString& path) {
    LineReader reader(path);
    if (const FileResult opened = reader.Open(true); !opened.Ok()) {
        m_desktop.ShowMessage(FileMessages::For(opened), Desktop::Icon::Exclamation);
        return false;
    }
    // Only now, with the file open and known to be text, may the records on screen go.
    ClearGrid();
    GridFile::Load(reader, m_gridModel);
    if (const FileResult read = reader.Result(); !read.Ok()) {
        // The lines read so far stay on screen, but as unsaved work, not as the file.
        m_gridModel.EditState().MarkEdited();
        m_desktop.ShowMessage(FileMessages::For(read), Desktop::Icon::Exclamation);
        return false;
    }
    m_gridModel.EditState().MarkSaved();
    m_document.SetPath(path);
    RecentFiles::Add(path);
    return true;
}

void CDataPage::SaveGridFile() {
    if (!m_document.HasFile()) {
        SaveGridFileAs();
        return;
    }
    WriteGridFile(m_document.Path());
}

void CDataPage::SaveGridFileAs() {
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
    WriteGridFile(path);
}

bool CDataPage::WriteGridFile(const QString& path) {
    m_grid->CommitOpenEditor();
    const FileResult written = GridFile::Write(path, m_gridModel);
    if (!written.Ok()) {
        m_desktop.ShowMessage(FileMessages::For(written), Desktop::Icon::Exclamation);
        return false;
    }
    m_gridModel.EditState().MarkSaved();
    m_document.SetPath(path);
    RecentFiles::Add(path);
    return true;
}
