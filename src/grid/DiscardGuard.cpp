#include "grid/DiscardGuard.h"

#include <QStringList>

#include "grid/GridEditState.h"
#include "platform/Desktop.h"

namespace DiscardGuard {

QString QuestionText() {
    return QStringLiteral(
        "The grid holds edits or imported points that are not saved.\n\n"
        "Discard them, or save them first?");
}

bool MayDiscard(Desktop& desktop, GridEditState& state, const std::function<void()>& save) {
    if (!state.HasUnsavedChanges()) {
        return true;
    }
    const QStringList answers = {QStringLiteral("Discard"), QStringLiteral("Save..."),
                                 QStringLiteral("Cancel")};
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
