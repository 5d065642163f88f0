#pragma once

#include <functional>

class Desktop;
class GridEditState;

// Asks the discard question (DiscardGuard decides when, and what the answers mean).
namespace DiscardQuestion {

// True when the command may go ahead: nothing unsaved, the user chose Discard, or chose Save
// and `save` (the normal Save, with its file chooser) left nothing unsaved. A cancelled or
// failed save, Cancel, or a closed question keep the grid.
bool MayDiscard(Desktop& desktop, GridEditState& state, const std::function<void()>& save);

}  // namespace DiscardQuestion
