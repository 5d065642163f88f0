/*
 * Global transfer state: received texts, paths and the upload counter.
 */
#include "transfer/TransferState.h"

ReceivedText g_receiveText;
ReceivedText g_receiveCopy;
QString g_savePath;
QString g_uploadPath;
std::atomic<int> g_sentLines{0};
