#pragma once

#include <QString>

#include <atomic>

#include "transfer/ReceivedText.h"

// The state the data page shares with the transfer workers, one of each for the process.

// The characters of the current download: the end test and the progress count read this one...
extern ReceivedText g_receiveText;
// ...the raw file and the grid this one. Both receive the same characters; Clear empties only
// the first.
extern ReceivedText g_receiveCopy;

// The file the current download is saved to; empty for a time-stamped name in the default
// folder. User-interface thread only.
extern QString g_savePath;

// The file chosen for the current upload. Set by the upload command before the send thread
// starts; the thread gets its own copy.
extern QString g_uploadPath;

// Lines sent so far in the current upload; kUploadFinished once the send thread has sent the
// closing EOT.
inline constexpr int kUploadFinished = -1;
extern std::atomic<int> g_sentLines;
