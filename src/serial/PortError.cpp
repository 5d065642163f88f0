/*
 * Turns system error codes and lock refusals into PortError values, and PortError values into text
 * a user can act on. FromErrno maps the code through FaultFromErrno, then adds what that fault
 * needs for its advice: for a refused permission, the device's group, whether this user is in it
 * and whether the group may read and write; for a busy device, the processes holding it. LockedBy
 * and NoDevice build errors that have no open call behind them. Explain reads only the fields
 * these builders fill.
 */
#include "serial/PortError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "serial/PortHolders.h"

// A code of 0 gives an empty text, which WithSystemText takes as the sign to leave out the
// "reason: " prefix.
QString PortError::SystemText() const {
    return code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : QString();
}

namespace PortErrors {

namespace {

// Checks the effective group first, then the supplementary groups. The first getgroups call passes
// no buffer and so only asks for the count.
bool UserInGroup(gid_t gid) {
    if (::getegid() == gid) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    // Zero means there are no supplementary groups, and a negative value means the call failed;
    // either way the answer is false.
    if (count <= 0) {
        return false;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // The loop is bounded by what this second call returns. If it fails with -1, the loop does not
    // run and the answer is false.
    const int n = ::getgroups(count, groups.data());
    for (int i = 0; i < n; ++i) {
        if (groups[static_cast<std::size_t>(i)] == gid) {
            return true;
        }
    }
    return false;
}

// "Reason: detail" with the system's text first when there is one.
QString WithSystemText(const PortError& error, const QString& detail) {
    // With no system text (code 0), only the detail is returned, with no leading separator.
    const QString system = error.SystemText();
    return system.isEmpty() ? detail : system + QStringLiteral(": ") + detail;
}

}  // namespace

// `opening` tells an open apart from later use. ENODEV and ENXIO at open mean the path names no
// device, but afterwards they and EIO mean the device went away (HungUp). EWOULDBLOCK is what a
// non-blocking flock refusal gives, so it counts as Busy. Any code not listed is Io.
PortFault FaultFromErrno(int code, bool opening) {
    switch (code) {
        case 0:
            return PortFault::None;
        case EACCES:
        case EPERM:
            return PortFault::PermissionDenied;
        case EBUSY:
        case EWOULDBLOCK:
            return PortFault::Busy;
        case ENOENT:
        case ENOTDIR:
            return PortFault::NoSuchDevice;
        case ENODEV:
        case ENXIO:
            return opening ? PortFault::NoSuchDevice : PortFault::HungUp;
        case EIO:
            return opening ? PortFault::Io : PortFault::HungUp;
        case ENOTTY:
            return PortFault::NotATerminal;
        case EINVAL:
            return PortFault::BadSettings;
        case ETIMEDOUT:
            return PortFault::WriteLimit;
        default:
            return PortFault::Io;
    }
}

// The code is stored as given. If stat fails in the permission case, inGroup and groupMayOpen keep
// their default values. For Busy, holder is empty when no process was found.
PortError FromErrno(int code, const QString& device, bool opening) {
    PortError error;
    error.fault = FaultFromErrno(code, opening);
    error.code = code;
    error.device = device;
    switch (error.fault) {
        case PortFault::PermissionDenied: {
            error.group = DeviceGroup(device);
            struct stat info {};
            if (::stat(QFile::encodeName(device).constData(), &info) == 0) {
                error.inGroup = UserInGroup(info.st_gid);
                // Both the read and write bits are required: a mode of 0640 gives false and 0660
                // gives true.
                error.groupMayOpen = (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
            }
            break;
        }
        case PortFault::Busy: {
            const QStringList holders = Holders(device);
            error.holder = holders.join(QStringLiteral(", "));
            break;
        }
        case PortFault::NoSuchDevice:
            error.lookedFor = QStringList{device};
            break;
        default:
            break;
    }
    return error;
}

// A lock-file refusal carries no errno, so code keeps its default and Explain prints the refusal
// text instead of a system text.
PortError LockedBy(const QString& device, const QString& refusal) {
    PortError error;
    error.fault = PortFault::Busy;
    error.device = device;
    error.lockRefusal = refusal;
    return error;
}

// Setting ENOENT makes Explain put the system text before the list of paths. The device is left
// empty, since no single device applies.
PortError NoDevice(const QStringList& lookedFor) {
    PortError error;
    error.fault = PortFault::NoSuchDevice;
    error.code = ENOENT;
    error.lookedFor = lookedFor;
    return error;
}

QString Explain(const PortError& error) {
    // Every message falls back to "the device" when no path was recorded.
    const QString device = error.device.isEmpty() ? QStringLiteral("the device") : error.device;
    switch (error.fault) {
        case PortFault::None:
            return {};
        case PortFault::PermissionDenied: {
            // The name falls back to dialout when DeviceGroup found nothing, for example when stat
            // failed.
            const QString group = error.group.isEmpty() ? QStringLiteral("dialout") : error.group;
            QString text = WithSystemText(
                error, QStringLiteral("%1 belongs to group %2, and this user may not open it.")
                           .arg(device, group));
            // The owner-only case is checked first: joining the group would not help there, so its
            // advice replaces both of the later hints.
            if (!error.groupMayOpen) {
                return WithSystemText(
                    error, QStringLiteral("%1 may be opened by its owner only, not by its group "
                                          "%2.\nAsk the administrator to give the device to "
                                          "group dialout (a udev rule), then: sudo usermod -aG "
                                          "dialout $USER, and log in again.")
                               .arg(device, group));
            }
            // The user is already a member but was still refused, so the membership is not active
            // in this session yet.
            if (error.inGroup) {
                return text + QStringLiteral(
                                  "\nYou were added to %1 but have not logged in again since: "
                                  "log out and log in again.")
                                  .arg(group);
            }
            return text + QStringLiteral(
                              "\nTo fix it: sudo usermod -aG %1 $USER, then log out and log in "
                              "again.")
                              .arg(group);
        }
        case PortFault::Busy:
            // A lock-file refusal has its own wording and skips both the holder list and the
            // system text.
            if (!error.lockRefusal.isEmpty()) {
                return QStringLiteral(
                           "%1 is held by another program. %2\n"
                           "Close that program and try again.")
                    .arg(device, error.lockRefusal);
            }
            return WithSystemText(error,
                                  error.holder.isEmpty()
                                      ? QStringLiteral("%1 is held by another program.").arg(device)
                                      : QStringLiteral("%1 is held by another program: %2.")
                                            .arg(device, error.holder)) +
                   QStringLiteral(
                       "\nClose that program (or end the transfer using the port) "
                       "and try again.");
        case PortFault::NoSuchDevice:
            return WithSystemText(error,
                                  error.lookedFor.isEmpty()
                                      ? QStringLiteral("no device was found.")
                                      : QStringLiteral("looked for %1.")
                                            .arg(error.lookedFor.join(QStringLiteral(", ")))) +
                   QStringLiteral(
                       "\nPlug the cable or adapter in, or map the port to its device in the "
                       "settings file ([Ports] COM<N>=<device>).");
        case PortFault::NotATerminal:
            return WithSystemText(error, QStringLiteral("%1 is not a terminal (not a serial "
                                                        "port).")
                                             .arg(device)) +
                   QStringLiteral("\nChoose the serial device of the instrument's cable.");
        case PortFault::BadSettings:
            return WithSystemText(
                error, QStringLiteral("%1 does not take these line settings (baud rate, data "
                                      "bits, parity, stop bits).")
                           .arg(device));
        case PortFault::HungUp:
            // A hang-up seen by poll has code 0, so the parenthesised system text is added only
            // when an errno came with it.
            return error.code != 0
                       ? QStringLiteral("The instrument was disconnected: %1 hung up (%2).")
                             .arg(device, error.SystemText())
                       : QStringLiteral("The instrument was disconnected: %1 hung up.").arg(device);
        case PortFault::WriteLimit:
            return QStringLiteral(
                       "The bytes could not leave %1 within 5 s: flow control holds the line, or "
                       "the instrument is not receiving.")
                .arg(device);
        case PortFault::Io:
            return WithSystemText(error, device);
    }
    return {};
}

// Returns empty when stat fails. When the gid has no group entry, it returns the number itself, so
// gid 20 gives "20".
QString DeviceGroup(const QString& device) {
    struct stat info {};
    if (::stat(QFile::encodeName(device).constData(), &info) != 0) {
        return {};
    }
    group entry{};
    group* found = nullptr;
    // getgrgid_r works in this fixed buffer. An entry too large for it makes the call fail, and
    // the numeric gid is returned instead.
    char buffer[4096];
    if (::getgrgid_r(info.st_gid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr) {
        return QString::number(info.st_gid);
    }
    return QString::fromLocal8Bit(found->gr_name);
}

// Produces one Describe() text for each holder that PortHolders::Find reports under procRoot, or
// an empty list when there are none.
QStringList Holders(const QString& device, const QString& procRoot) {
    QStringList holders;
    for (const PortHolders::Holder& holder : PortHolders::Find(device, procRoot)) {
        holders << holder.Describe();
    }
    return holders;
}

}  // namespace PortErrors
