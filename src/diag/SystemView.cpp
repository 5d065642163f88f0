/*
 * Reads facts about a machine through a root prefix. Each file path is root + machine path, so
 * tests can point it at a made-up tree, while the empty root reads this machine. File reads,
 * folder listings and link resolution all go through Path. The stat call also goes through Path,
 * but groups, user id and pid come from the running process. The passwd and group lookups reparse
 * their file through Records on every call; nothing is cached.
 */
#include "diag/SystemView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lines of a colon-separated database (/etc/group, /etc/passwd) split into fields.
QList<QStringList> Records(const QByteArray& bytes) {
    // Blank lines and lines starting with '#' are skipped after trimming, and empty fields are
    // kept: "dialout:x:20:u1,u2" gives four fields, "dialout:x:20:" gives four with the last one
    // empty.
    QList<QStringList> records;
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray& line : lines) {
        const QString text = QString::fromLocal8Bit(line).trimmed();
        if (!text.isEmpty() && !text.startsWith(u'#')) {
            records.append(text.split(u':'));
        }
    }
    return records;
}

}  // namespace

SystemView::SystemView(QString root) : m_root(std::move(root)) {
    // Trailing slashes are dropped so that Path never yields "//": root "/tmp/t/" plus "/dev"
    // gives "/tmp/t/dev". A root of "/" becomes empty, which means this machine.
    while (m_root.endsWith(u'/')) {
        m_root.chop(1);
    }
}

QString SystemView::Path(const QString& absolute) const {
    return m_root + absolute;
}

bool SystemView::Exists(const QString& absolute) const {
    return QFileInfo::exists(Path(absolute));
}

QByteArray SystemView::Read(const QString& absolute, qint64 limit) const {
    QFile file(Path(absolute));
    // A file that cannot be opened and an empty file both give an empty array, and callers cannot
    // tell them apart.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.read(limit);
}

QStringList SystemView::Entries(const QString& folder) const {
    // QDir::System is included so device nodes, sockets and fifos are listed too; the names come
    // sorted.
    return QDir(Path(folder))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString SystemView::Resolve(const QString& absolute) const {
    // canonicalFilePath is empty when the path or the end of a link chain does not exist.
    QString real = QFileInfo(Path(absolute)).canonicalFilePath();
    if (real.isEmpty()) {
        return {};
    }
    if (m_root.isEmpty()) {
        return real;
    }
    // The root is made canonical too, so a root reached through a link still matches. Only results
    // inside the root are kept, with the root cut off: root /t and real path /t/dev/ttyUSB0 give
    // "/dev/ttyUSB0". A link leading out of the tree gives empty.
    const QString root = QFileInfo(m_root).canonicalFilePath();
    return real.startsWith(root + u'/') ? real.mid(root.size()) : QString();
}

std::optional<SystemView::Owner> SystemView::OwnerOf(const QString& absolute) const {
    struct stat info {};
    // stat follows links, so the owner is that of the link's target. The 07777 mask keeps the
    // permission bits plus setuid, setgid and sticky.
    if (::stat(QFile::encodeName(Path(absolute)).constData(), &info) != 0) {
        return std::nullopt;
    }
    return Owner{static_cast<unsigned>(info.st_uid), static_cast<unsigned>(info.st_gid),
                 static_cast<unsigned>(info.st_mode & 07777)};
}

QList<unsigned> SystemView::ProcessGroups() const {
    // The effective gid comes first, so it may appear twice. getgroups(0, nullptr) only returns
    // the count. If the second call fails it returns -1 and the loop adds nothing.
    QList<unsigned> groups{static_cast<unsigned>(::getegid())};
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> list(static_cast<std::size_t>(count));
        const int n = ::getgroups(count, list.data());
        for (int i = 0; i < n; ++i) {
            groups.append(static_cast<unsigned>(list[static_cast<std::size_t>(i)]));
        }
    }
    return groups;
}

// These three read the real process even under a test root; they are virtual so tests can replace
// them.
unsigned SystemView::UserId() const {
    return static_cast<unsigned>(::getuid());
}

qint64 SystemView::OwnPid() const {
    return static_cast<qint64>(::getpid());
}

QStringList SystemView::PasswdEntry() const {
    const QString uid = QString::number(UserId());
    const QList<QStringList> records = Records(Read(QStringLiteral("/etc/passwd")));
    for (const QStringList& fields : records) {
        // The third field is the uid. At least four fields are required so that PrimaryGroup can
        // read index 3.
        if (fields.size() > 3 && fields.at(2) == uid) {
            return fields;
        }
    }
    return {};
}

QString SystemView::UserName() const {
    const QStringList entry = PasswdEntry();
    if (!entry.isEmpty()) {
        return entry.at(0);
    }
    // $USER is used only for this machine; under a test root a user missing from passwd gives an
    // empty name.
    return m_root.isEmpty() ? qEnvironmentVariable("USER") : QString();
}

std::optional<unsigned> SystemView::PrimaryGroup() const {
    const QStringList entry = PasswdEntry();
    bool ok = false;
    // A missing entry or a non-numeric gid field leaves ok false, so the result is nullopt.
    const unsigned gid = entry.isEmpty() ? 0 : entry.at(3).toUInt(&ok);
    return ok ? std::optional<unsigned>(gid) : std::nullopt;
}

QString SystemView::GroupName(unsigned gid) const {
    QString id = QString::number(gid);
    const QList<QStringList> records = Records(Read(QStringLiteral("/etc/group")));
    for (const QStringList& fields : records) {
        if (fields.size() > 2 && fields.at(2) == id) {
            return fields.at(0);
        }
    }
    return id;
}

std::optional<unsigned> SystemView::GroupId(const QString& group) const {
    const QList<QStringList> records = Records(Read(QStringLiteral("/etc/group")));
    for (const QStringList& fields : records) {
        bool ok = false;
        // Only lines with a numeric third field count, and the first line with a matching name
        // wins.
        const unsigned gid = fields.size() > 2 ? fields.at(2).toUInt(&ok) : 0;
        if (ok && fields.at(0) == group) {
            return gid;
        }
    }
    return std::nullopt;
}

QStringList SystemView::GroupMembers(const QString& group) const {
    const QList<QStringList> records = Records(Read(QStringLiteral("/etc/group")));
    for (const QStringList& fields : records) {
        if (fields.size() > 3 && fields.at(0) == group) {
            // The fourth field is comma-separated with empties dropped, so "a,,b" gives two names.
            // A group with no members gives the same empty list as a missing group.
            return fields.at(3).split(u',', Qt::SkipEmptyParts);
        }
    }
    return {};
}
