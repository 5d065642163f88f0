#pragma once

#include <chrono>

// The far end stamps a line when the scheduler lets it read the line. On a loaded machine the
// first of two lines can be stamped late, and the gap between them then looks shorter than the
// pause the sender kept. Gaps measured at the far end are therefore checked against the pause
// less this slack; a missing pause still shows as a gap of a few milliseconds.
inline constexpr std::chrono::milliseconds kLateReadSlack{150};
