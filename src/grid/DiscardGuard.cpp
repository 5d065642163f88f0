/*
 * Supplies the question's text and answers, and maps an answer's index to the command's next step.
 * Answers lists them in Answer's order, which After relies on; -1 or any other index keeps the
 * grid.
 */
#include "grid/DiscardGuard.h"

#include "captions/InterfaceTexts.h"
#include "grid/GridEditState.h"

namespace DiscardGuard {

QString QuestionText() {
    return LookupText(Texts::kMessageUnsaved) + QStringLiteral("\n\n") +
           LookupText(Texts::kMessageDiscardOrSave);
}

QStringList Answers() {
    return {LookupText(Texts::kMessageDiscard), LookupText(Texts::kMessageSaveFirst),
            LookupText(Texts::kMessageCancel)};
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
