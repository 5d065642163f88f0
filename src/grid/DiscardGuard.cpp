#include "grid/DiscardGuard.h"

#include "grid/GridEditState.h"

namespace DiscardGuard {

QString QuestionText() {
    return QStringLiteral(
        "The grid holds edits or imported points that are not saved.\n\n"
        "Discard them, or save them first?");
}

QStringList Answers() {
    return {QStringLiteral("Discard"), QStringLiteral("Save..."), QStringLiteral("Cancel")};
}

bool MustAsk(const GridEditState& state) {
    return state.HasUnsavedChanges();
}

Next After(int answer) {
    switch (answer) {
        case Discard:
            return Next::GoAhead;
        case Save:
            return Next::SaveFirst;
        default:
            return Next::Keep;
    }
}

}  // namespace DiscardGuard
