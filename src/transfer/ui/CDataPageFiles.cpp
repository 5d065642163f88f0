// The data page's grid file commands: Open and Save.
#include "transfer/ui/CDataPage.h"

void CDataPage::OpenGridFile() {}

void CDataPage::SaveGridFile() {}
