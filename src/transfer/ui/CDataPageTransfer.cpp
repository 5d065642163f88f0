// The data page's transfer commands: Download, Upload and the stopping of a running transfer.
#include "transfer/ui/CDataPage.h"

void CDataPage::OnOK() {
    // The download arrives with the serial driver.
}

void CDataPage::OnUpload() {
    // The upload arrives with the serial driver.
}

void CDataPage::StopTransfer() {
    // Nothing runs yet: no serial port, no worker, no page timer.
}
