#pragma once

#include <QCoreApplication>

#include <memory>

namespace Cli {

// plan draws text, so it runs in a GUI application on the offscreen platform.
std::unique_ptr<QCoreApplication> MakeDrawingApplication(int& argc, char* argv[]);

}  // namespace Cli
