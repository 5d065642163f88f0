#include "grid/ui/DiscardQuestion.h"

#include "grid/DiscardGuard.h"
#include "grid/GridEditState.h"
#include "platform/Desktop.h"

namespace DiscardQuestion {

bool MayDiscard(Desktop& desktop, GridEditState& state, const std::function<void()>& save) {
    if (!DiscardGuard::MustAsk(state)) {
        return true;
    }
    const int answer = desktop.Ask(DiscardGuard::QuestionText(), DiscardGuard::Answers(),
                                   Desktop::Icon::Exclamation);
    switch (DiscardGuard::After(answer)) {
        case DiscardGuard::Next::GoAhead:
            // The state stays: the command clears it once it has really replaced the grid.
            return true;
        case DiscardGuard::Next::SaveFirst:
            save();
            return !state.HasUnsavedChanges();
        case DiscardGuard::Next::Keep:
            break;
    }
    return false;
}

}  // namespace DiscardQuestion
