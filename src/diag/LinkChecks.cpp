/*
 * Implements the machine-side checks of the link diagnosis, each reading the system only through
 * SystemView and turning one DeviceFacts into zero or one finding. Permission compares the node's
 * owner, group and mode with this process's user and groups. Brltty and ModemManager look for udev
 * rules in force, through UdevRules, that claim or mark USB-serial ids, and for the installed
 * package or running process. Holders and Lock look for programs that have the node open or a UUCP
 * lock file naming a live process, and give nothing for an absent device.
 */
#include "diag/LinkChecks.h"

#include <QFileInfo>

#include "diag/SystemView.h"
#include "diag/UdevRules.h"
#include "serial/PortError.h"
#include "serial/UucpLock.h"

namespace LinkChecks {

namespace {

using Level = Finding::Level;

// The chips of common USB-serial adapters: what brltty's rules take when they name them.
struct Chip {
    const char* usbId;
    const char* name;
};
// Each usbId is vendor:product in hex, the form DeviceFacts holds; Brltty tries these only when
// the device has no USB id of its own.
constexpr Chip kSerialChips[] = {
    {"0403:6001", "FTDI FT232R"}, {"0403:6010", "FTDI FT2232"}, {"0403:6015", "FTDI FT-X"},
    {"1a86:7523", "CH340"},       {"1a86:55d4", "CH9102"},      {"10c4:ea60", "CP210x"},
    {"067b:2303", "PL2303"},
};

QString ProcessCommand(const SystemView& system, const QString& pid) {
    // comm ends in a newline, which trimmed removes before the comparison with a command name.
    return QString::fromLocal8Bit(system.Read(QStringLiteral("/proc/%1/comm").arg(pid))).trimmed();
}

// Whether a process of that command runs (by /proc/<pid>/comm).
bool Running(const SystemView& system, const QString& command) {
    const QStringList entries = system.Entries(QStringLiteral("/proc"));
    for (const QString& pid : entries) {
        bool numeric = false;
        // Only numeric entries of /proc are processes; names such as self fail the toLongLong
        // check and are skipped.
        pid.toLongLong(&numeric);
        if (numeric && ProcessCommand(system, pid) == command) {
            return true;
        }
    }
    return false;
}

// Whether dpkg lists the package as installed.
bool Installed(const SystemView& system, const QString& package) {
    // The status file is read up to 64 MiB and split into lines; each stanza starts at a "Package:
    // " line.
    const QList<QByteArray> stanzas =
        system.Read(QStringLiteral("/var/lib/dpkg/status"), 64 << 20).split('\n');
    bool inPackage = false;
    for (const QByteArray& line : stanzas) {
        if (line.startsWith("Package: ")) {
            // Each Package line decides whether the Status lines that follow belong to the package
            // asked for.
            inPackage = line.mid(9).trimmed() == package.toUtf8();
        } else if (inPackage && line.startsWith("Status: ")) {
            // The first Status of that package decides: "install ok installed" counts, while
            // "deinstall ok config-files" does not end in " installed".
            return line.trimmed().endsWith(" installed") && line.contains("install ok");
        }
    }
    return false;
}

QString Where(const UdevRules::Rule& rule) {
    return QStringLiteral("%1 line %2").arg(rule.file).arg(rule.line);
}

QString BrlttyFix(const UdevRules::Rule& rule) {
    // A link to /dev/null in /etc/udev/rules.d under a rule file's own name masks that file for
    // udev, so only the base name is used.
    return QStringLiteral(
               "Without a braille display: sudo apt remove brltty; otherwise switch its rule off: "
               "sudo ln -s /dev/null /etc/udev/rules.d/%1, then plug the adapter in again.")
        .arg(QFileInfo(rule.file).fileName());
}

// The finding for one group that may open the device (or that USB-serial devices get).
Finding GroupFinding(const SystemView& system, const QString& subject, unsigned gid) {
    const QString user = system.UserName();
    const QString group = system.GroupName(gid);
    // The groups of this process decide access, not the group database: a user added to a group
    // lacks it here until a new login.
    if (system.ProcessGroups().contains(gid)) {
        return {
            Level::Ok,
            QStringLiteral("permission"),
            QStringLiteral("%1 belongs to group %2, and this login has it.").arg(subject, group),
            {}};
    }
    // Membership in the group file, or a matching primary group, means the change is made and only
    // a new login is missing.
    const bool listed = system.GroupMembers(group).contains(user) || system.PrimaryGroup() == gid;
    if (listed) {
        return {Level::Problem, QStringLiteral("permission"),
                QStringLiteral("%1 belongs to group %2; user %3 was added to it, but this login "
                               "does not have it yet.")
                    .arg(subject, group, user),
                QStringLiteral("Log out and log in again (or restart the computer).")};
    }
    // With no user name the text shows "?" and the fix falls back to the shell's $USER.
    return {Level::Problem, QStringLiteral("permission"),
            QStringLiteral("%1 belongs to group %2, and user %3 is not in it.")
                .arg(subject, group, user.isEmpty() ? QStringLiteral("?") : user),
            QStringLiteral("sudo usermod -aG %1 %2, then log out and log in again.")
                .arg(group, user.isEmpty() ? QStringLiteral("$USER") : user)};
}

}  // namespace

QList<Finding> Permission(const SystemView& system, const DeviceFacts& device) {
    const QString check = QStringLiteral("permission");
    // Root opens any device regardless of its mode, so no other permission check is made.
    if (system.UserId() == 0) {
        return {{Level::Ok,
                 check,
                 QStringLiteral("Running as root: the device's permissions do not apply."),
                 {}}};
    }
    if (!device.Present()) {
        // USB-serial adapters get group dialout on Debian: check that the user can use one.
        const std::optional<unsigned> dialout = system.GroupId(QStringLiteral("dialout"));
        // Without a dialout group there is nothing to check, and no finding is returned.
        if (!dialout) {
            return {};
        }
        return {GroupFinding(system, QStringLiteral("A USB-serial adapter"), *dialout)};
    }
    const std::optional<SystemView::Owner> owner = system.OwnerOf(device.real);
    // When the owner cannot be read the check gives no finding.
    if (!owner) {
        return {};
    }
    // 06 is the read and write bits of one permission class; shifting the mode by 3 or 6 brings
    // the group or owner class into place. E.g. mode 0660, owner root, group dialout: the other
    // class gives 0, the owner is not this user, the group gives 06, so GroupFinding decides.
    constexpr unsigned kReadWrite = 06;
    if ((owner->mode & kReadWrite) == kReadWrite ||
        (owner->uid == system.UserId() && ((owner->mode >> 6) & kReadWrite) == kReadWrite)) {
        return {{Level::Ok,
                 check,
                 QStringLiteral("%1 may be opened by this user.").arg(device.real),
                 {}}};
    }
    // Mode 0600 gives group bits 0: no group membership helps, so the fix is a udev rule that sets
    // both group and mode.
    if (((owner->mode >> 3) & kReadWrite) != kReadWrite) {
        return {{Level::Problem, check,
                 QStringLiteral("%1 may be opened by its owner only, not by its group %2.")
                     .arg(device.real, system.GroupName(owner->gid)),
                 QStringLiteral("A udev rule that gives it GROUP=\"dialout\", MODE=\"0660\" "
                                "(the administrator's), then sudo usermod -aG dialout $USER and "
                                "log in again.")}};
    }
    return {GroupFinding(system, device.real, owner->gid)};
}

QList<Finding> Brltty(const SystemView& system, const DeviceFacts& device) {
    const QString check = QStringLiteral("brltty");
    const QList<UdevRules::Rule> claims = UdevRules::BrailleClaims(UdevRules::RulesInForce(system));
    const bool installed = Installed(system, QStringLiteral("brltty"));
    if (!device.usbId.isEmpty()) {
        for (const UdevRules::Rule& rule : claims) {
            // The first claiming rule that matches the adapter's id is reported, with its file and
            // line.
            if (rule.Matches(device.usbId)) {
                return {{Level::Problem, check,
                         QStringLiteral("brltty's udev rule (%1) claims this adapter (%2): it "
                                        "takes the port away a second after the adapter is "
                                        "plugged in.")
                             .arg(Where(rule), device.usbId),
                         BrlttyFix(rule)}};
            }
        }
    }
    // No adapter to judge by: the common USB-serial chips its rules claim.
    if (device.usbId.isEmpty() && !device.PseudoTerminal()) {
        QStringList chips;
        const UdevRules::Rule* first = nullptr;
        // Each chip is listed once, at its first matching rule; first keeps the earliest rule
        // found over all chips, and its file names the report and the fix. It points into claims,
        // which lives until the return.
        for (const Chip& chip : kSerialChips) {
            for (const UdevRules::Rule& rule : claims) {
                if (rule.Matches(QLatin1String(chip.usbId))) {
                    chips << QStringLiteral("%1 (%2)").arg(QLatin1String(chip.name),
                                                           QLatin1String(chip.usbId));
                    first = first != nullptr ? first : &rule;
                    break;
                }
            }
        }
        if (first != nullptr) {
            // A present device without a USB id is some other port, so the claim is only a note;
            // with no device at all the adapter may be what vanished, so it is a problem.
            return {{device.Present() ? Level::Note : Level::Problem, check,
                     QStringLiteral("brltty's udev rules (%1) claim the USB-serial chips %2: an "
                                    "adapter with one of them vanishes a second after it is "
                                    "plugged in.")
                         .arg(first->file, chips.join(QStringLiteral(", "))),
                     BrlttyFix(*first)}};
        }
    }
    // The not-installed text needs both an absent package and no claiming rule; otherwise the
    // finding only says no claim matched.
    if (!installed && claims.isEmpty()) {
        return {{Level::Ok, check, QStringLiteral("brltty is not installed."), {}}};
    }
    return {{Level::Ok,
             check,
             device.usbId.isEmpty()
                 ? QStringLiteral("brltty's udev rules claim no common USB-serial chip.")
                 : QStringLiteral("brltty's udev rules do not claim this adapter (%1).")
                       .arg(device.usbId),
             {}}};
}

QList<Finding> ModemManager(const SystemView& system, const DeviceFacts& device) {
    const QString check = QStringLiteral("modemmanager");
    if (!Running(system, QStringLiteral("ModemManager"))) {
        return {{Level::Ok, check, QStringLiteral("ModemManager is not running."), {}}};
    }
    if (device.PseudoTerminal()) {
        return {{Level::Ok,
                 check,
                 QStringLiteral("ModemManager is running; it leaves pseudo-terminals alone."),
                 {}}};
    }
    // udev's own record of the device says what its rules set; the rules themselves decide for
    // a device that is not plugged in.
    bool marked = false;
    // major:minor names udev's database file for a character device; either property there means
    // ModemManager ignores the port or scans it only on request.
    if (!device.majorMinor.isEmpty()) {
        const QByteArray record =
            system.Read(QStringLiteral("/run/udev/data/c") + device.majorMinor);
        marked = record.contains("E:ID_MM_DEVICE_IGNORE=1") ||
                 record.contains("E:ID_MM_TTY_MANUAL_SCAN_ONLY=1");
    }
    const QList<UdevRules::Rule> marks =
        UdevRules::ModemManagerMarks(UdevRules::RulesInForce(system));
    // A marking rule that matches the adapter's USB id also counts, covering a device that is
    // unplugged; without a USB id only udev's record can mark it.
    for (const UdevRules::Rule& rule : marks) {
        if (!device.usbId.isEmpty() && rule.Matches(device.usbId)) {
            marked = true;
        }
    }
    const QString subject = device.Present() ? device.real : QStringLiteral("a USB-serial port");
    if (marked) {
        return {{Level::Ok,
                 check,
                 QStringLiteral("ModemManager is running, and %1 is marked to be left alone.")
                     .arg(subject),
                 {}}};
    }
    // The suggested rule matches all ttyUSB nodes unless the USB id is known; "0403:6001" becomes
    // idVendor "0403" and idProduct "6001".
    QString match = QStringLiteral(R"(SUBSYSTEM=="tty", KERNEL=="ttyUSB[0-9]*")");
    if (!device.usbId.isEmpty()) {
        match = QStringLiteral(R"(ATTRS{idVendor}=="%1", ATTRS{idProduct}=="%2")")
                    .arg(device.usbId.section(u':', 0, 0), device.usbId.section(u':', 1, 1));
    }
    // An unmarked present device is a problem; with none present it is a note about an adapter
    // plugged in later.
    return {{device.Present() ? Level::Problem : Level::Note, check,
             QStringLiteral("ModemManager is running and may send modem commands into %1 when "
                            "it appears.")
                 .arg(subject),
             QStringLiteral("Mark it to be ignored: the line '%1, ENV{ID_MM_DEVICE_IGNORE}=\"1\"' "
                            "in /etc/udev/rules.d/99-vellcomm.rules, then sudo udevadm control "
                            "--reload and plug the adapter in again.")
                 .arg(match)}};
}

QList<Finding> Holders(const SystemView& system, const DeviceFacts& device) {
    if (!device.Present()) {
        return {};
    }
    const QString check = QStringLiteral("holders");
    // Both paths go through system.Path, so the holder search looks at the same tree SystemView
    // reads.
    const QStringList holders =
        PortErrors::Holders(system.Path(device.real), system.Path(QStringLiteral("/proc")));
    // An empty list for a non-root user proves less, which the Ok text says.
    if (holders.isEmpty()) {
        // /proc shows the descriptors of other users' programs to root only.
        return {{Level::Ok,
                 check,
                 system.UserId() == 0
                     ? QStringLiteral("No other program has %1 open.").arg(device.real)
                     : QStringLiteral("No other program of this user has %1 open (other users' "
                                      "programs show to root only).")
                           .arg(device.real),
                 {}}};
    }
    return {
        {Level::Problem, check,
         QStringLiteral("%1 is open in %2.").arg(device.real, holders.join(QStringLiteral(", "))),
         QStringLiteral("Close that program (or end its connection), then download again.")}};
}

QList<Finding> Lock(const SystemView& system, const DeviceFacts& device) {
    if (!device.Present()) {
        return {};
    }
    const QString check = QStringLiteral("lock");
    const QString path = QStringLiteral("/var/lock/") + UucpLock::FileName(device.real);
    if (!system.Exists(path)) {
        return {{Level::Ok, check, QStringLiteral("No lock file on %1.").arg(device.real), {}}};
    }
    // At most 64 bytes of the lock file are read; a PID of 0 or less is treated as naming no
    // process.
    const qint64 pid = UucpLock::OwnerPid(system.Read(path, 64));
    const QString pidText = QString::number(pid);
    // A lock held by this very process is reported as fine.
    if (pid > 0 && pid == system.OwnPid()) {
        return {{Level::Ok, check, QStringLiteral("%1 is this program's own lock.").arg(path), {}}};
    }
    // A PID with a /proc entry is a live process; its command from /proc/<pid>/comm is added when
    // not empty.
    if (pid > 0 && system.Exists(QStringLiteral("/proc/") + pidText)) {
        const QString command = ProcessCommand(system, pidText);
        return {{Level::Problem, check,
                 QStringLiteral("%1 names running process %2%3: the port does not open while it "
                                "runs.")
                     .arg(path, pidText,
                          command.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(command)),
                 QStringLiteral("Close that program, then download again.")}};
    }
    // A gone or missing PID gives only a note, without a problem level.
    return {{Level::Note, check,
             pid > 0 ? QStringLiteral("%1 is stale: process %2 is gone.").arg(path, pidText)
                     : QStringLiteral("%1 names no process.").arg(path),
             QStringLiteral("Nothing to do: the next download removes it.")}};
}

}  // namespace LinkChecks
