// The data page's questions before grid content or a running transfer is thrown away, and the
// news of a written file.
#include <QStringList>

#include "captions/InterfaceTexts.h"
#include "grid/ui/DiscardQuestion.h"
#include "grid/ui/GridView.h"
#include "platform/Desktop.h"
#include "transfer/ui/CDataPage.h"

bool CDataPage::MayDiscardGrid() {
    m_grid->CommitOpenEditor();  // a cell being typed counts as edited
    return DiscardQuestion::MayDiscard(m_desktop, m_gridModel.EditState(),
                                       [this] { SaveGridFile(); });
}

bool CDataPage::MayClose() {
    if (!MayEndDownload()) {
        return false;
    }
    if (m_transferRunning) {
        const int answer = m_desktop.Ask(
            LookupText(Texts::kMessageTransferRunning),
            {LookupText(Texts::kMessageCloseButton), LookupText(Texts::kMessageCancel)},
            Desktop::Icon::Exclamation);
        if (answer != 0) {
            return false;
        }
    }
    return MayDiscardGrid();
}

void CDataPage::ReportFileWritten(const QString& summary, const QString& path) {
    const bool opened = m_desktop.OpenWithAssociatedProgram(path);
    Q_EMIT FileWritten(summary, path, opened);
}
