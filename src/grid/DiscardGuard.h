#pragma once

#include <QString>

#include <functional>

class Desktop;
class GridEditState;

// The question asked before a command replaces or empties a grid with unsaved content.
namespace DiscardGuard {

QString QuestionText();
// The answers in the order the question offers them.
enum Answer { Discard = 0, Save = 1, Cancel = 2 };

// True when the command may go ahead: nothing unsaved, the user chose Discard, or chose Save
// and `save` (the normal Save, with its file chooser) left nothing unsaved. A cancelled or
// failed save, Cancel, or a closed question keep the grid.
bool MayDiscard(Desktop& desktop, GridEditState& state, const std::function<void()>& save);

}  // namespace DiscardGuard
