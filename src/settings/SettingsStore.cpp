#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/FilePath.h"
#include "files/FileResult.h"
#include "files/FileSystem.h"
#include "files/OutputFile.h"
#include "settings/IniDocument.h"

// The settings live in an INI file in QSettings' format, in place of the Windows registry. A
// registry key is a group; "creating" a key writes the marker value below into its group, because
// the format keeps no empty groups. A key "opens" for reading when its group holds any value in a
// readable file; for writing, the file and its folder must also be writable.
//
// Every operation sees the file as it is now: its parse is kept only while the file's size,
// inode and times stay the same (IniDocument reads it line by line); every change takes the bytes
// under a lock file, rewrites only the lines of the values it sets and replaces the file atomically
// (OutputFile), so a failed write keeps the old file and every line the store does not write stays
// as it was.

namespace {

const QString kSerialGroup = QStringLiteral("ComStatus");
const QString kOtherGroup = QStringLiteral("OtherSet");
// Written when a group is created, so an empty group survives in the file.
const QString kCreatedMarker = QStringLiteral("Created");

// The settings file's bytes as they are now.
struct StoreBytes {
    enum State { Missing, Readable, Unusable } state = Missing;
    QByteArray bytes;
};

StoreBytes ReadStoreBytes(const QString& path, QString* reason = nullptr) {
    const FilePath name(path);
    struct stat info {};
    if (::stat(name.Native(), &info) != 0) {
        return {StoreBytes::Missing, {}};
    }
    const auto unusable = [reason](const QString& why) {
        if (reason != nullptr) {
            *reason = why;
        }
        return StoreBytes{StoreBytes::Unusable, {}};
    };
    if (!S_ISREG(info.st_mode)) {
        return unusable(QStringLiteral("It is a folder or a device, not a file."));
    }
    const int fd = ::open(name.Native(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return unusable(QString::fromLocal8Bit(std::strerror(errno)));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return unusable(file.errorString());
    }
    return {StoreBytes::Readable, file.readAll()};
}

// The settings file as read now.
struct Snapshot {
    StoreBytes::State state = StoreBytes::Missing;
    IniDocument document;

    bool HasGroup(const QString& group) const { return document.HasGroup(group); }
    QVariant Value(const QString& group, const QString& name) const {
        return document.Value(group, name);
    }
};

// The file is parsed again only when it changed (another path, size, inode or time of change):
// a window reads settings hundreds of times at start, and a file of megabytes would hold it up
// for seconds. A change of ours or of another program shows at the next read as before.
std::shared_ptr<const Snapshot> TakeSnapshot() {
    struct Cached {
        QString path;
        struct stat status {};
        bool valid = false;
        std::shared_ptr<const Snapshot> snapshot;
    };
    static std::mutex mutex;
    static Cached cached;
    const QString path = SettingsStore::FilePath();
    struct stat status {};
    const bool statted = ::stat(FilePath(path).Native(), &status) == 0;
    std::lock_guard lock(mutex);
    if (statted && cached.valid && cached.path == path && cached.status.st_ino == status.st_ino &&
        cached.status.st_dev == status.st_dev && cached.status.st_size == status.st_size &&
        cached.status.st_mtim.tv_sec == status.st_mtim.tv_sec &&
        cached.status.st_mtim.tv_nsec == status.st_mtim.tv_nsec &&
        cached.status.st_ctim.tv_sec == status.st_ctim.tv_sec &&
        cached.status.st_ctim.tv_nsec == status.st_ctim.tv_nsec) {
        return cached.snapshot;
    }
    StoreBytes store = ReadStoreBytes(path);
    auto snapshot = std::make_shared<const Snapshot>(
        Snapshot{store.state, IniDocument(std::move(store.bytes))});
    cached.valid = statted && store.state == StoreBytes::Readable;
    cached.path = path;
    cached.status = status;
    cached.snapshot = snapshot;
    return snapshot;
}

using NamedTexts = std::vector<std::pair<QString, QString>>;

// Sets values of one group in one replacement of the file and reports whether the file now
// holds them; `reason` (when given) says why not. A failure leaves the file as it was.
bool WriteValues(const QString& group, const NamedTexts& values, QString* reason = nullptr) {
    const auto fail = [reason](const QString& why) {
        if (reason != nullptr) {
            *reason = why;
        }
        return false;
    };
    const QString path = SettingsStore::FilePath();
    const FilePath folder = FilePath(path).Absolute().Parent();
    if (!FileSystem::MakeFolders(folder)) {
        return fail(QStringLiteral("Its folder cannot be created: ") + folder.Display());
    }
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(5000)) {
        return fail(lock.error() == QLockFile::LockFailedError
                        ? QStringLiteral("Another program holds its lock file.")
                        : QStringLiteral("Its lock file cannot be created."));
    }
    QString readFailure;
    StoreBytes current = ReadStoreBytes(path, &readFailure);
    if (current.state == StoreBytes::Unusable) {
        return fail(readFailure);
    }
    IniDocument document(std::move(current.bytes));
    for (const auto& [name, text] : values) {
        document.SetValue(group, name, text);
    }
    const QByteArray bytes = document.Bytes();
    const FileResult written =
        WriteOutputFile(path, [&bytes](OutputFile& out) { return out.Write(bytes); });
    if (!written.Ok()) {
        return fail(written.reason);
    }
    return true;
}

bool WriteValue(const QString& group, const QString& name, const QString& text,
                QString* reason = nullptr) {
    return WriteValues(group, {{name, text}}, reason);
}

// The "open for reading" of a key.
bool CanRead(const QString& group) {
    return TakeSnapshot()->HasGroup(group);
}

// The "open for writing" of a key: the group exists and both the file and its folder can be
// written (the file is replaced through a temporary file in the same folder).
bool CanWrite(const QString& group) {
    const FilePath file(SettingsStore::FilePath());
    if (!FileSystem::IsRegularFile(file) || ::access(file.Native(), R_OK | W_OK) != 0) {
        return false;
    }
    const FilePath folder = file.Absolute().Parent();
    if (!FileSystem::IsFolder(folder) || ::access(folder.Native(), W_OK) != 0) {
        return false;
    }
    return CanRead(group);
}

// Creates a group: nothing happens when it exists; otherwise the marker is written. `reason`
// says why it failed.
bool CreateGroup(const QString& group, QString* reason) {
    const std::shared_ptr<const Snapshot> held = TakeSnapshot();
    const Snapshot& snapshot = *held;
    if (snapshot.state == StoreBytes::Unusable) {
        ReadStoreBytes(SettingsStore::FilePath(), reason);
        return false;
    }
    return snapshot.HasGroup(group) || WriteValue(group, kCreatedMarker, QString(), reason);
}

}  // namespace

QString SettingsStore::ReadProblem() {
    QString reason;
    if (ReadStoreBytes(FilePath(), &reason).state != StoreBytes::Unusable) {
        return {};
    }
    return FilePath() + QStringLiteral(": ") + reason;
}

namespace {

// The first line stays the classic one; the file and the reason follow, so the user can act.
QString CreateKeyFailedMessage(const char* firstLine, const QString& reason) {
    return QStringLiteral("%1\n\n%2\n%3\n\nThe program goes on with the default settings.")
        .arg(QLatin1String(firstLine), SettingsStore::FilePath(), reason);
}

// One stored digit: exactly one ASCII digit text, otherwise the default.
int DigitOrDefault(const QVariant& value, int defaultValue) {
    if (value.typeId() != QMetaType::QString) {
        return defaultValue;
    }
    const QString text = value.toString();
    if (text.size() != 1 || text.at(0) < u'0' || text.at(0) > u'9') {
        return defaultValue;
    }
    return text.at(0).unicode() - u'0';
}

// The export's layout list is longer than ten entries: its position may take two digits.
int PositionOrDefault(const QVariant& value, int defaultValue) {
    if (value.typeId() != QMetaType::QString) {
        return defaultValue;
    }
    const QString text = value.toString();
    if (text.size() == 2 && text.at(0) >= u'1' && text.at(0) <= u'9' && text.at(1) >= u'0' &&
        text.at(1) <= u'9') {
        return text.toInt();
    }
    return DigitOrDefault(value, defaultValue);
}

bool IsDigitPosition(int position) {
    return position >= 0 && position <= 9;
}

QString DigitText(int position) {
    return QString(QChar(u'0' + position));
}

// The six serial values: name and the message shown when its write fails.
struct SerialValue {
    const char* name;
    const char* failureMessage;
};
constexpr SerialValue kSerialValues[] = {
    {"Port", "Serial Port Write Failed"},           {"Baud", "Serial Baud Write Failed"},
    {"StopBit", "Serial Stopbits Write Failed"},    {"Parity", "Serial Parity Write Failed"},
    {"Character", "Serial Character Write Failed"}, {"Protocol", "Serial Protocol Write Failed"},
};

const SerialValue* FindSerialValue(const QString& name) {
    for (const SerialValue& value : kSerialValues) {
        if (name == QLatin1String(value.name)) {
            return &value;
        }
    }
    return nullptr;
}

// Writes one serial digit (the key is known to be open); a position that is no digit (a list
// without selection) stores nothing.
void WriteSerialDigit(const SerialValue& value, int position, SettingsStore::SaveResult& result) {
    if (!IsDigitPosition(position)) {
        return;
    }
    if (!WriteValue(kSerialGroup, QLatin1String(value.name), DigitText(position))) {
        result.messages += QLatin1String(value.failureMessage);
    }
}

// A save refused because the group cannot be opened for writing: nothing written.
SettingsStore::SaveResult NotOpened(const char* message) {
    return {false, {QLatin1String(message)}};
}

SettingsStore::SaveResult Opened() {
    return {true, {}};
}

}  // namespace

namespace SettingsStore {

QString FilePath() {
    // Its bytes, carried: a folder named in another code page still names the same file.
    QString configured = ::FilePath::Carry(qgetenv("VELLCOMM_CONFIG"));
    if (!configured.isEmpty()) {
        return configured;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/VellSoft/VellComm.conf");
}

SaveResult CreateSettingsKeys() {
    QString reason;
    if (!CreateGroup(kSerialGroup, &reason)) {
        return {false, {CreateKeyFailedMessage("Create regedit1 key failed!", reason)}};
    }
    if (!CreateGroup(kOtherGroup, &reason)) {
        return {false, {CreateKeyFailedMessage("Create regedit key2 failed!", reason)}};
    }
    return Opened();
}

SerialSettings LoadSerialSettings() {
    SerialSettings result;
    const std::shared_ptr<const Snapshot> held = TakeSnapshot();
    const Snapshot& snapshot = *held;
    if (!snapshot.HasGroup(kSerialGroup)) {
        return result;
    }
    const auto value = [&](const char* name, int defaultValue) {
        return DigitOrDefault(snapshot.Value(kSerialGroup, QLatin1String(name)), defaultValue);
    };
    const SerialSettings defaults;
    result.portIndex = value("Port", defaults.portIndex);
    result.baudIndex = value("Baud", defaults.baudIndex);
    result.parityIndex = value("Parity", defaults.parityIndex);
    result.stopBitsIndex = value("StopBit", defaults.stopBitsIndex);
    result.dataBitsIndex = value("Character", defaults.dataBitsIndex);
    result.flowControlIndex = value("Protocol", defaults.flowControlIndex);
    return result;
}

SaveResult SaveSerialValue(const QString& valueName, int position) {
    const SerialValue* value = FindSerialValue(valueName);
    if (value == nullptr) {
        qWarning("SettingsStore: unknown serial value name '%s'", qPrintable(valueName));
        return {};
    }
    if (!CanWrite(kSerialGroup)) {
        return NotOpened(kSaveComSetFailed);
    }
    SaveResult result = Opened();
    WriteSerialDigit(*value, position, result);
    return result;
}

SaveResult SaveSerialSettings(const SerialSettings& settings) {
    if (!CanWrite(kSerialGroup)) {
        return NotOpened(kSaveComSetFailed);
    }
    // The text's order: Port, Baud, StopBit, Parity, Character, Protocol. All go to the file in
    // one replacement; when it fails, each value that was to be stored reports its failure.
    const int positions[] = {settings.portIndex,     settings.baudIndex,
                             settings.stopBitsIndex, settings.parityIndex,
                             settings.dataBitsIndex, settings.flowControlIndex};
    NamedTexts values;
    QStringList failures;
    for (std::size_t i = 0; i < std::size(kSerialValues); ++i) {
        if (IsDigitPosition(positions[i])) {
            values.emplace_back(QLatin1String(kSerialValues[i].name), DigitText(positions[i]));
            failures += QLatin1String(kSerialValues[i].failureMessage);
        }
    }
    SaveResult result = Opened();
    if (!values.empty() && !WriteValues(kSerialGroup, values)) {
        result.messages = failures;
    }
    return result;
}

QString LoadDefaultPath() {
    QString home = QDir::homePath();
    const std::shared_ptr<const Snapshot> held = TakeSnapshot();
    const Snapshot& snapshot = *held;
    if (!snapshot.HasGroup(kOtherGroup)) {
        return home;
    }
    const QVariant value = snapshot.Value(kOtherGroup, QStringLiteral("Defaultpath"));
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty()) {
        return home;
    }
    return value.toString();
}

SaveResult SaveDefaultPath(const QString& path) {
    if (!CanWrite(kOtherGroup)) {
        return NotOpened(kSaveComSetFailed);
    }
    SaveResult result = Opened();
    if (!WriteValue(kOtherGroup, QStringLiteral("Defaultpath"), path)) {
        result.messages += QStringLiteral("Serial Port Write Failed");
    }
    return result;
}

OutputType LoadOutputType() {
    OutputType result;
    const std::shared_ptr<const Snapshot> held = TakeSnapshot();
    const Snapshot& snapshot = *held;
    if (!snapshot.HasGroup(kOtherGroup)) {
        return result;
    }
    result.layout =
        PositionOrDefault(snapshot.Value(kOtherGroup, QStringLiteral("Outputdatatype")), 0);
    result.separator =
        DigitOrDefault(snapshot.Value(kOtherGroup, QStringLiteral("OutputFenge")), 0);
    return result;
}

SaveResult SaveOutputType(int layout, int separator) {
    if (!CanWrite(kOtherGroup)) {
        return NotOpened("Save User set failed");
    }
    // The layout list has more than ten entries; the separator is one digit.
    NamedTexts values;
    if (layout >= 0 && layout <= 99) {
        values.emplace_back(QStringLiteral("Outputdatatype"), QString::number(layout));
    }
    if (IsDigitPosition(separator)) {
        values.emplace_back(QStringLiteral("OutputFenge"), DigitText(separator));
    }
    SaveResult result = Opened();
    if (!values.empty() && !WriteValues(kOtherGroup, values)) {
        // One message for each value that was to be stored.
        for (std::size_t i = 0; i < values.size(); ++i) {
            result.messages += QStringLiteral("Output datatype Write Failed");
        }
    }
    return result;
}

int LoadInputType() {
    const std::shared_ptr<const Snapshot> held = TakeSnapshot();
    const Snapshot& snapshot = *held;
    if (!snapshot.HasGroup(kOtherGroup)) {
        return 0;
    }
    return DigitOrDefault(snapshot.Value(kOtherGroup, QStringLiteral("Inputdatatype")), 0);
}

SaveResult SaveInputType(int layout) {
    if (!CanWrite(kOtherGroup)) {
        return NotOpened("Save User set failed");
    }
    SaveResult result = Opened();
    if (IsDigitPosition(layout) &&
        !WriteValue(kOtherGroup, QStringLiteral("Inputdatatype"), DigitText(layout))) {
        result.messages += QStringLiteral("Input datatype Write Failed");
    }
    return result;
}

QVariant LoadValue(const QString& group, const QString& name) {
    return TakeSnapshot()->Value(group, name);
}

QStringList LoadValueNames(const QString& group) {
    return TakeSnapshot()->document.Names(group);
}

QList<std::pair<QString, QVariant>> LoadValues(const QString& group) {
    const std::shared_ptr<const Snapshot> snapshot = TakeSnapshot();
    QList<std::pair<QString, QVariant>> values;
    const QStringList names = snapshot->document.Names(group);
    for (const QString& name : names) {
        values.append({name, snapshot->Value(group, name)});
    }
    return values;
}

bool SaveValue(const QString& group, const QString& name, const QString& text) {
    return WriteValue(group, name, text);
}

}  // namespace SettingsStore

int PortNumberFromIndex(int position) {
    return position + 1;
}

int BaudRateFromIndex(int position) {
    switch (position) {
        case 0:
            return 1200;
        case 1:
            return 2400;
        case 2:
            return 4800;
        case 4:
            return 19200;
        case 5:
            return 38400;
        case 6:
            return 115200;
        default:
            return 9600;
    }
}

uint8_t DataBitsFromIndex(int position) {
    return position == 1 ? 7 : 8;
}

// The lists read "NONE", "ODD", "EVEN" and "1", "1.5", "2": positions in the enums' order.
Parity ParityFromIndex(int position) {
    return (position == 1 || position == 2) ? static_cast<Parity>(position) : Parity::None;
}

StopBits StopBitsFromIndex(int position) {
    return (position == 1 || position == 2) ? static_cast<StopBits>(position) : StopBits::One;
}
