#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The link diagnosis reads the machine only through this: files under a root folder ("" is the
// real machine; tests give a made-up tree holding /proc, /sys, /dev, /etc/group, udev rules,
// /var/lock, /var/lib/dpkg/status) and the few facts of this process that are not files (its
// groups, its user, the owner of a device node). Paths are given as the machine names them
// ("/dev/ttyUSB0"); nothing here changes anything.
class SystemView {
public:
    explicit SystemView(QString root = {});
    virtual ~SystemView() = default;

    QString Root() const { return m_root; }
    // The file behind a machine path: root + path.
    QString Path(const QString& absolute) const;

    bool Exists(const QString& absolute) const;
    // At most `limit` bytes of a file; empty when it cannot be read.
    QByteArray Read(const QString& absolute, qint64 limit = 4 << 20) const;
    // The names in a folder, sorted; none when it cannot be read.
    QStringList Entries(const QString& folder) const;
    // The machine path a path names after following every link ("/dev/serial/by-id/x" ->
    // "/dev/ttyUSB0"); empty when it names nothing.
    QString Resolve(const QString& absolute) const;

    struct Owner {
        unsigned uid = 0;
        unsigned gid = 0;
        unsigned mode = 0;  // permission bits
    };
    // The owner group and mode of a file; none when it does not exist.
    virtual std::optional<Owner> OwnerOf(const QString& absolute) const;
    // The groups this login has now (effective and supplementary): what opening a device checks.
    virtual QList<unsigned> ProcessGroups() const;
    virtual unsigned UserId() const;
    virtual qint64 OwnPid() const;

    // The user's name from /etc/passwd (else $USER), and the primary group id there.
    QString UserName() const;
    std::optional<unsigned> PrimaryGroup() const;
    // A group's name and members from /etc/group; its id as text when it has no entry.
    QString GroupName(unsigned gid) const;
    std::optional<unsigned> GroupId(const QString& group) const;
    QStringList GroupMembers(const QString& group) const;

private:
    // The passwd line of this user, split at ':'; empty when there is none.
    QStringList PasswdEntry() const;

    QString m_root;
};
