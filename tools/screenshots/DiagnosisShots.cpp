// The "Diagnose" dialog over a made-up machine with the troubles users meet most: an FTDI adapter
// that brltty's rule claims, ModemManager probing it, a user added to dialout who has not logged
// in again, and a last download that came in garbled.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ShotSupport.h"
#include "diag/SystemView.h"
#include "diag/ui/DiagnosisDlg.h"
#include "platform/Desktop.h"

namespace {

// A SystemView over the folder root that answers ownership and identity from fixed values. The
// adapter device belongs to user 0 and group 20 with mode 0660, and the process runs as user 1000
// in group 1000 only. Since the /etc/group written below lists that user in group 20, the group
// file and the running process disagree about membership.
class MadeUpMachine final : public SystemView {
public:
    explicit MadeUpMachine(const QString& root) : SystemView(root) {}
    // Every other path has no owner.
    std::optional<Owner> OwnerOf(const QString& path) const override {
        return path == QLatin1String("/dev/ttyUSB0") ? std::optional<Owner>(Owner{0, 20, 0660})
                                                     : std::nullopt;
    }
    QList<unsigned> ProcessGroups() const override { return {1000}; }
    unsigned UserId() const override { return 1000; }
};

// Parent folders are made first because opening a file for writing does not create them.
void Put(const QString& root, const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(root + path).path());
    QFile file(root + path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

// Relative targets resolve from the link's own folder, so ../../ttyUSB0 placed in
// /dev/serial/by-id lands on the /dev/ttyUSB0 made inside root, not on the real device.
void Link(const QString& root, const QString& path, const QString& target) {
    QDir().mkpath(QFileInfo(root + path).path());
    QFile::link(target, root + path);
}

// Lays out under root the account files, the device with its by-id link, the sysfs entries of a
// USB adapter with vendor and product ids, a udev rule file that matches those ids, a package
// status entry and one process entry.
void BuildMachine(const QString& root) {
    Put(root, "/etc/passwd", "ann:x:1000:1000::/home/ann:/bin/bash\n");
    Put(root, "/etc/group", "dialout:x:20:ann\nann:x:1000:\n");
    Put(root, "/dev/ttyUSB0", {});
    Link(root, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "../../ttyUSB0");
    const QString usb = "/sys/devices/pci0000:00/usb1/1-1";
    Put(root, usb + "/idVendor", "0403\n");
    Put(root, usb + "/idProduct", "6001\n");
    Put(root, usb + "/product", "FT232R USB UART\n");
    QDir().mkpath(root + "/sys/bus/usb-serial/drivers/ftdi_sio");
    // Six steps up from the ttyUSB0 folder reach root's /sys, so the link lands on the driver
    // folder made just before.
    Link(root, usb + "/1-1:1.0/ttyUSB0/driver",
         "../../../../../../bus/usb-serial/drivers/ftdi_sio");
    Put(root, "/sys/class/tty/ttyUSB0/dev", "188:0\n");
    Link(root, "/sys/class/tty/ttyUSB0/device",
         "../../../devices/pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0");
    Put(root, "/lib/udev/rules.d/85-brltty.rules",
        "# Device: 0403:6001\nENV{PRODUCT}==\"403/6001/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"sk\", "
        "GOTO=\"brltty_usb_run\"\n");
    Put(root, "/var/lib/dpkg/status", "Package: brltty\nStatus: install ok installed\n\n");
    Put(root, "/proc/712/comm", "ModemManager\n");
}

}  // namespace

bool SaveDiagnosisShots(const QString& folder) {
    // Both folders, and everything written into them, are removed when the function returns.
    QTemporaryDir root;
    QTemporaryDir downloads;
    BuildMachine(root.path());
    // What a 7-bit even-parity instrument sends, read as 8 bits without parity.
    Put(downloads.path(), "/13-12-2026-09-41-partial.raw",
        QByteArray::fromHex("b1ac41acb13030302e303030acb2303030ae303030acb1302e303030"
                            "8d0ab2ac42acb1303130ae353030acb2303130ae303030"));

    // Every request the dialog could make of the desktop is answered with an empty result or
    // false, so taking the shot opens nothing.
    class NoDesktop final : public Desktop {
        void ShowMessage(const QString&, Icon, const QString&) override {}
        QString ChooseSaveFile(const FileDialogRequest&) override { return {}; }
        QString ChooseOpenFile(const FileDialogRequest&) override { return {}; }
        QString ChooseFolder(const QString&) override { return {}; }
        bool OpenWithAssociatedProgram(const QString&) override { return false; }
        bool StartFirstProgramOnPath(const QStringList&) override { return false; }
    } desktop;
    Diagnosis::Request request;
    request.com = 1;
    request.device = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    request.settings = {0, 3, 0, 0, 0, 0};  // COM1, 9600 baud, 8 data bits, NONE, 1 stop bit
    request.downloadFolders = {downloads.path()};
    DiagnosisDlg dialog(desktop, request, nullptr,
                        std::make_shared<const MadeUpMachine>(root.path()));
    dialog.resize(900, 620);
    return SaveShot(dialog, folder, QStringLiteral("diagnosis-dialog"));
}
