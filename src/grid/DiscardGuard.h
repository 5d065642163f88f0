#pragma once

#include <QString>
#include <QStringList>

class GridEditState;

// The decision before a command replaces or empties a grid with unsaved content: whether to ask,
// what to ask, and what each answer means. The question itself is asked by the page
// (DiscardQuestion in grid/ui).
namespace DiscardGuard {

QString QuestionText();
// The answers in the order the question offers them.
enum Answer { Discard = 0, Save = 1, Cancel = 2 };
QStringList Answers();

// Whether the command must ask first: only unsaved content is worth a question.
bool MustAsk(const GridEditState& state);

enum class Next {
    GoAhead,    // Discard: the command replaces the grid
    SaveFirst,  // Save: the normal Save runs, and the command goes ahead if it saved everything
    Keep,       // Cancel or a closed question: the grid stays
};
// What follows `answer`, the index of the chosen answer (-1 when none was chosen).
Next After(int answer);

}  // namespace DiscardGuard
