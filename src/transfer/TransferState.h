#pragma once

// Lines sent so far in an upload read kUploadFinished once the send thread has sent the closing
// EOT.
inline constexpr int kUploadFinished = -1;
