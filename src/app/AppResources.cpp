/*
 * Registers the compiled-in resource bundle named resources.
 */
#include "app/AppResources.h"

#include <QtCore/qglobal.h>

void InitAppResources() {
    Q_INIT_RESOURCE(resources);
}
