#include "grid/DiscardGuard.h"

#include <QStringList>

#include "grid/GridEditState.h"
#include "platform/Desktop.h"
#include "text/InterfaceTexts.h"

namespace DiscardGuard {

QString QuestionText() {
    return LookupText(Texts::kMessageUnsaved) + QStringLiteral("\n\n") +
           LookupText(Texts::kMessageDiscardOrSave);
}

bool MayDiscard(Desktop& desktop, GridEditState& state, const std::function<void()>& save) {
    if (!state.HasUnsavedChanges()) {
        return true;
    }
    const QStringList answers = {LookupText(Texts::kMessageDiscard),
                                 LookupText(Texts::kMessageSaveFirst),
                                 LookupText(Texts::kMessageCancel)};
    switch (desktop.Ask(QuestionText(), answers, Desktop::Icon::Exclamation)) {
        case Discard:
            // The state stays: the command clears it once it has really replaced the grid.
            return true;
        case Save:
            save();
            return !state.HasUnsavedChanges();
        default:
            return false;
    }
}

}  // namespace DiscardGuard
