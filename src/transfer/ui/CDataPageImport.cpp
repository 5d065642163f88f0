// The data page's coordinate import (context menu "Coor Import").
#include "transfer/ui/CDataPage.h"

void CDataPage::ImportCoordinates() {}
