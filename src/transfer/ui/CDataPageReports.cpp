// The data page's distance/angle and angle reports (context menu "D&A Export", "Angle Export").
#include "transfer/ui/CDataPage.h"

void CDataPage::ExportDistanceAngle() {}

void CDataPage::ExportAngles() {}
