#pragma once

#include <QString>

#include <chrono>
#include <optional>

// Values taken from the command line that need more than a range check.
namespace Cli {

// The longest --timeout: a day.
inline constexpr double kMaxTimeoutSeconds = 24 * 60 * 60;

// --timeout SECONDS: a finite number above 0 and at most a day, else nothing.
std::optional<std::chrono::milliseconds> ParseTimeout(const QString& text);

// True when both paths name one existing file (same device and inode, so hard and symbolic
// links count); false when either does not exist yet.
bool SameFile(const QString& first, const QString& second);

// Whether a file can be created in `folder` (tried for real, so a read-only file system or a
// folder that is a file is found too); `reason` gets the system's text when not.
bool FolderTakesFiles(const QString& folder, QString* reason);

}  // namespace Cli
