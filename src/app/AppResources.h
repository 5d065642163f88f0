#pragma once

// Registers the application's compiled-in resources (icons). The GUI library is static, so the
// resources must be pulled in explicitly before the first use; calling this twice is harmless.
void InitAppResources();
