// The data page's coordinate export (context menu "Coor Export").
#include "transfer/ui/CDataPage.h"

void CDataPage::ExportCoordinates() {}
