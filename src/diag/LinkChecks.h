#pragma once

#include <QList>

#include "diag/DeviceFacts.h"
#include "diag/Finding.h"

class SystemView;

// The checks of the diagnosis that look at the machine around a device: who may open it, the
// services that take USB-serial adapters, and who holds it now. Each returns its findings.
namespace LinkChecks {

QList<Finding> Permission(const SystemView& system, const DeviceFacts& device);
QList<Finding> Brltty(const SystemView& system, const DeviceFacts& device);
QList<Finding> ModemManager(const SystemView& system, const DeviceFacts& device);
QList<Finding> Holders(const SystemView& system, const DeviceFacts& device);
QList<Finding> Lock(const SystemView& system, const DeviceFacts& device);

}  // namespace LinkChecks
