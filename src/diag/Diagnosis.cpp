/*
 * Runs the serial link diagnosis. Run picks the device to look at: the request's own device, else
 * the COM number's mapping. It reads that device's facts once through SystemView and hands the
 * same DeviceFacts to the device finding and to each LinkChecks check, in a fixed order that is
 * the order of the report. It then finds the newest raw or partial file in the download folders,
 * classifies a sample of it with ReceivedBytes, and ends with a note of the stored line settings.
 */
#include "diag/Diagnosis.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "diag/DeviceFacts.h"
#include "diag/LinkChecks.h"
#include "diag/ReceivedBytes.h"
#include "diag/SystemView.h"
#include "settings/PortDevice.h"

namespace Diagnosis {

namespace {

using Level = Finding::Level;

// The largest piece of the last download that is read: enough to judge, never all of a huge
// file.
constexpr qint64 kDownloadSample = qint64{64} * 1024;

// The device COM<com> maps to: the settings file's entry, else the first fallback that exists.
QString MappedDevice(const SystemView& system, int com) {
    // An explicit entry wins even when its node is absent, so DeviceFinding can report that mapped
    // path as missing; fallbacks count only when system.Exists finds them, and with none the empty
    // result means no device.
    QString explicitDevice = PortDevice::ExplicitDevice(com);
    if (!explicitDevice.isEmpty()) {
        return explicitDevice;
    }
    const QStringList candidates = PortDevice::FallbackCandidates(com);
    for (const QString& candidate : candidates) {
        if (system.Exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

// "COM1 and COM3 map to it", or empty.
QString MappingText(const SystemView& system, const QString& real) {
    QStringList names;
    // COM1 to COM8 are each resolved through SystemView, so a by-id link and the node it points to
    // count as one device; e.g. COM1 falling back to /dev/ttyUSB0 and COM3 set to a by-id link to
    // it give "COM1, COM3 map to it".
    for (int com = 1; com <= 8; ++com) {
        const QString mapped = MappedDevice(system, com);
        if (!mapped.isEmpty() && system.Resolve(mapped) == real) {
            names << QStringLiteral("COM%1").arg(com);
        }
    }
    // With no match the text is the sentence "no COM number maps to it", not an empty string.
    if (names.isEmpty()) {
        return QStringLiteral("no COM number maps to it");
    }
    return names.join(QStringLiteral(", ")) +
           (names.size() == 1 ? QStringLiteral(" maps to it") : QStringLiteral(" map to it"));
}

Finding DeviceFinding(const SystemView& system, const Request& request, const DeviceFacts& facts) {
    const QString check = QStringLiteral("device");
    if (facts.Present()) {
        return {Level::Ok,
                check,
                QStringLiteral("%1 is present; %2.")
                    .arg(facts.Describe(), MappingText(system, facts.real)),
                {}};
    }
    const QString fix = QStringLiteral(
        "Plug the instrument's cable or USB adapter in (if the port appears and vanishes again "
        "within seconds, see brltty); or map the port to its device on the setting tab.");
    // Three absent cases are tried in order: a device the request names itself, no mapped path at
    // all, and a mapped path that resolves to nothing; all share one fix.
    if (!request.device.isEmpty()) {
        return {Level::Problem, check, QStringLiteral("%1 is not present.").arg(request.device),
                fix};
    }
    // An empty path means MappedDevice found neither a settings entry nor an existing fallback, so
    // the message lists the fallbacks it tried.
    if (facts.path.isEmpty()) {
        return {Level::Problem, check,
                QStringLiteral("COM%1 maps to no device (%2 absent).")
                    .arg(request.com)
                    .arg(PortDevice::FallbackCandidates(request.com).join(QStringLiteral(", "))),
                fix};
    }
    // Fallbacks are picked only when they exist, so a nonempty path that is absent is attributed
    // to the settings file.
    return {Level::Problem, check,
            QStringLiteral("COM%1 maps to %2 (settings file), which is not present.")
                .arg(request.com)
                .arg(facts.path),
            fix};
}

Finding DownloadFinding(const QString& path, const Request& request) {
    const QString check = QStringLiteral("download");
    if (path.isEmpty()) {
        return {Level::Note,
                check,
                QStringLiteral("No downloaded file in %1.")
                    .arg(request.downloadFolders.join(QStringLiteral(", "))),
                {}};
    }
    // Only the first kDownloadSample bytes are classified, while the size shown is the whole
    // file's; a file that fails to open yields no bytes and so the too-few note below.
    QFile file(path);
    const QByteArray bytes =
        file.open(QIODevice::ReadOnly) ? file.read(kDownloadSample) : QByteArray();
    const ReceivedBytes::Check result = ReceivedBytes::Classify(bytes);
    const QFileInfo info(path);
    const QString subject =
        QStringLiteral("The last download, %1 (%2 bytes, %3),")
            .arg(path)
            .arg(info.size())
            .arg(info.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    // TooFew leaves the switch and takes the note after it; Classify gives TooFew for fewer than
    // 16 bytes, an empty sample included.
    switch (result.verdict) {
        case ReceivedBytes::Verdict::Garbled:
            return {Level::Problem, check,
                    QStringLiteral("%1 looks garbled (%2% not printable, no records): the line "
                                   "settings probably differ from the instrument's.")
                        .arg(subject)
                        .arg(result.UnprintablePercent()),
                    QStringLiteral("Compare the baud rate, data bits, parity and stop bits with "
                                   "the instrument's communication menu (stored: %1).")
                        .arg(SettingsText(request.com, request.settings))};
        case ReceivedBytes::Verdict::Clean:
            return {Level::Ok,
                    check,
                    QStringLiteral("%1 looks clean: %2 lines.").arg(subject).arg(result.lineEnds),
                    {}};
        case ReceivedBytes::Verdict::TooFew:
            break;
    }
    return {
        Level::Note, check, QStringLiteral("%1 holds too few bytes to judge.").arg(subject), {}};
}

}  // namespace

Request StoredRequest(const QStringList& moreFolders) {
    Request request;
    request.settings = SettingsStore::LoadSerialSettings();
    request.com = PortNumberFromIndex(request.settings.portIndex);
    QString folder = SettingsStore::LoadDefaultPath();
    // The stored default folder comes first, or the home folder when none is stored, then
    // moreFolders in their order.
    request.downloadFolders << (folder.isEmpty() ? QDir::homePath() : folder) << moreFolders;
    return request;
}

QString SettingsText(int com, const SerialSettings& settings) {
    static const char* const kParity[] = {"NONE", "ODD", "EVEN"};
    static const char* const kStopBits[] = {"1", "1.5", "2"};
    static const char* const kFlow[] = {"NONE", "XON/XOFF"};
    // pick maps an index to its name and any negative or too large index to "?", so odd stored
    // indexes still give a readable line.
    const auto pick = [](const char* const* names, int count, int position) {
        return position >= 0 && position < count ? QLatin1String(names[position])
                                                 : QLatin1String("?");
    };
    const QString stop = pick(kStopBits, 3, settings.stopBitsIndex);
    // Only the stop value "1" drops the plural: index 1 gives "1.5 stop bits", an unknown index "?
    // stop bits".
    return QStringLiteral("COM%1, %2 baud, %3 data bits, parity %4, %5 stop bit%6, flow control %7")
        .arg(com)
        .arg(BaudRateFromIndex(settings.baudIndex))
        .arg(DataBitsFromIndex(settings.dataBitsIndex))
        .arg(pick(kParity, 3, settings.parityIndex))
        .arg(stop)
        .arg(stop == QLatin1String("1") ? QString() : QStringLiteral("s"))
        .arg(pick(kFlow, 2, settings.flowControlIndex));
}

LastFiles LastDownloads(const QStringList& folders) {
    LastFiles last;
    QDateTime rawTime;
    QDateTime partialTime;
    for (const QString& folder : folders) {
        const QFileInfoList files = QDir(folder).entryInfoList(
            {QStringLiteral("*.raw"), QStringLiteral("*.partial")}, QDir::Files | QDir::Readable);
        for (const QFileInfo& file : files) {
            // A "-partial.raw" name also matches the *.raw filter but counts as partial; each kind
            // keeps its own newest time.
            const bool partial = file.fileName().endsWith(QLatin1String(".partial")) ||
                                 file.fileName().endsWith(QLatin1String("-partial.raw"));
            QString& path = partial ? last.partial : last.raw;
            QDateTime& time = partial ? partialTime : rawTime;
            // The first file of a kind is taken whatever its time; after that only a strictly
            // newer one replaces it, so on a tie the file found first stays.
            if (path.isEmpty() || file.lastModified() > time) {
                path = file.absoluteFilePath();
                time = file.lastModified();
            }
        }
    }
    return last;
}

QString LastDownload(const QStringList& folders) {
    const LastFiles last = LastDownloads(folders);
    // With one kind missing the other is returned, empty when both are; with both, the newer by
    // modification time wins and a tie goes to the raw file.
    if (last.raw.isEmpty() || last.partial.isEmpty()) {
        return last.raw.isEmpty() ? last.partial : last.raw;
    }
    return QFileInfo(last.partial).lastModified() > QFileInfo(last.raw).lastModified()
               ? last.partial
               : last.raw;
}

Result Run(const SystemView& system, const Request& request) {
    Result result;
    const QString path =
        request.device.isEmpty() ? MappedDevice(system, request.com) : request.device;
    const DeviceFacts facts = ReadDeviceFacts(system, path);
    // The reported device is the resolved node when present, else the asked path, which is empty
    // when nothing is mapped.
    result.device = facts.Present() ? facts.real : path;
    result.findings << DeviceFinding(system, request, facts);
    // Several checks return no finding in some cases, so the list length varies while its order
    // stays fixed.
    result.findings << LinkChecks::Permission(system, facts);
    result.findings << LinkChecks::Brltty(system, facts);
    result.findings << LinkChecks::ModemManager(system, facts);
    result.findings << LinkChecks::Holders(system, facts);
    result.findings << LinkChecks::Lock(system, facts);
    result.lastDownload = LastDownload(request.downloadFolders);
    result.findings << DownloadFinding(result.lastDownload, request);
    result.findings << Finding{Level::Note, QStringLiteral("settings"),
                               QStringLiteral("Stored line settings: %1.")
                                   .arg(SettingsText(request.com, request.settings)),
                               QStringLiteral("The instrument's communication menu must show the "
                                              "same baud rate, data bits, parity and stop bits.")};
    return result;
}

}  // namespace Diagnosis
