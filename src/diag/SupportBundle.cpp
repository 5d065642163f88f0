/*
 * Gathers the support bundle's items in memory and writes them out as a gzip-compressed tar
 * archive. Collect builds each Item from four parts: an archive name under kFolder, a description
 * for the user, the source path (empty for text made here) and the bytes. Describe turns that same
 * list into user lines by stripping the folder prefix. Write streams the list through libarchive
 * into an OutputFile by way of WriteBlock. Describe and Write only read what Collect returned, so
 * the listed items and the written ones are the same list.
 */
#include "diag/SupportBundle.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include "diag/Diagnosis.h"
#include "files/OutputFile.h"
#include "settings/PortDetection.h"
#include "settings/SettingsStore.h"

namespace SupportBundle {

namespace {

// Every item name starts with this folder, so the archive unpacks into one directory; Describe
// strips exactly kFolder.size() characters from each name.
const QString kFolder = QStringLiteral("vellcomm-support/");

// An empty path or a file that cannot be opened gives no item, and Collect then leaves that entry
// out. The source keeps the absolute path so Describe can show where the bytes came from.
std::optional<Item> FileItem(const QString& path, const QString& name, const QString& what) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return Item{kFolder + name, what, QFileInfo(path).absoluteFilePath(), file.readAll()};
}

QByteArray VersionText() {
    // Three lines: the program version, the Qt runtime version from qVersion(), then the OS name,
    // kernel version and CPU architecture.
    return QStringLiteral("vellcomm %1\nQt %2\n%3, kernel %4 (%5)\n")
        .arg(QStringLiteral(VELLCOMM_VERSION), QString::fromLatin1(qVersion()),
             QSysInfo::prettyProductName(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture())
        .toUtf8();
}

QByteArray PortListingText() {
    // Each port line gets its own newline. An empty listing becomes one explanatory line, so
    // ports.txt never holds zero bytes.
    const QStringList lines = PortListing::CliLines(PortDetection::CurrentLines());
    return lines.isEmpty() ? QByteArray("no serial port present\n")
                           : (lines.join(u'\n') + u'\n').toUtf8();
}

// libarchive hands its compressed blocks here; they go straight into the output file.
la_ssize_t WriteBlock(archive* /*a*/, void* file, const void* buffer, size_t length) {
    // Reporting the whole length tells libarchive the block was taken; a negative return makes it
    // treat the write as failed, so the archive call that flushed this block reports an error to
    // Write.
    const bool written = static_cast<OutputFile*>(file)->Write(
        QByteArrayView(static_cast<const char*>(buffer), static_cast<qsizetype>(length)));
    return written ? static_cast<la_ssize_t>(length) : -1;
}

}  // namespace

QList<Item> Collect(const Diagnosis::Result& diagnosis, const QStringList& downloadFolders) {
    QList<Item> items;
    // The header names the device, or "(no device)", and the local time in ISO form.
    const QString header =
        QStringLiteral("Diagnosis of %1 at %2\n\n")
            .arg(diagnosis.device.isEmpty() ? QStringLiteral("(no device)") : diagnosis.device,
                 QDateTime::currentDateTime().toString(Qt::ISODate));
    items.append({kFolder + QStringLiteral("diagnosis.txt"),
                  QStringLiteral("the diagnosis"),
                  {},
                  (header + Findings::Text(diagnosis.findings)).toUtf8()});
    items.append({kFolder + QStringLiteral("version.txt"),
                  QStringLiteral("the program's version, Qt's and the system's"),
                  {},
                  VersionText()});
    if (auto settings = FileItem(SettingsStore::FilePath(), QStringLiteral("VellComm.conf"),
                                 QStringLiteral("the settings file"))) {
        items.append(*settings);
    }
    items.append({kFolder + QStringLiteral("ports.txt"),
                  QStringLiteral("the serial ports present (as vellcomm-cli ports lists them)"),
                  {},
                  PortListingText()});
    const Diagnosis::LastFiles last = Diagnosis::LastDownloads(downloadFolders);
    if (auto raw = FileItem(last.raw, QStringLiteral("downloads/") + QFileInfo(last.raw).fileName(),
                            QStringLiteral("the last download"))) {
        items.append(*raw);
    }
    if (auto partial = FileItem(last.partial,
                                QStringLiteral("downloads/") + QFileInfo(last.partial).fileName(),
                                QStringLiteral("the last partial download"))) {
        items.append(*partial);
    }
    return items;
}

QStringList Describe(const QList<Item>& items) {
    QStringList lines;
    for (const Item& item : items) {
        // Example: "vellcomm-support/diagnosis.txt" minus the 17-character prefix gives
        // "diagnosis.txt".
        QString line = item.name.mid(kFolder.size()) + QStringLiteral(": ") + item.what;
        // Items made here show only their size; items read from disk also show their path, as in
        // "VellComm.conf: the settings file (<path>, 312 bytes)".
        line += item.source.isEmpty()
                    ? QStringLiteral(" (%1 bytes)").arg(item.bytes.size())
                    : QStringLiteral(" (%1, %2 bytes)").arg(item.source).arg(item.bytes.size());
        lines << line;
    }
    return lines;
}

FileResult Write(const QString& path, const QList<Item>& items) {
    // archiveError carries libarchive's message out of the lambda, because the lambda can only
    // return true or false to WriteOutputFile.
    QString archiveError;
    FileResult result = WriteOutputFile(path, [&](OutputFile& file) {
        // The deleter frees the writer on every return path of the lambda, including the early
        // failures.
        const std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(),
                                                                             archive_write_free);
        archive* a = writer.get();
        // The format and filter must be set before archive_write_open, which takes &file as client
        // data for WriteBlock; pax-restricted tar with a gzip filter gives the .tar.gz.
        if (archive_write_set_format_pax_restricted(a) != ARCHIVE_OK ||
            archive_write_add_filter_gzip(a) != ARCHIVE_OK ||
            archive_write_open(a, &file, nullptr, WriteBlock, nullptr) != ARCHIVE_OK) {
            archiveError = QString::fromUtf8(archive_error_string(a));
            return false;
        }
        // One timestamp serves every entry, so all files in the bundle carry the same modification
        // time.
        const time_t now = QDateTime::currentSecsSinceEpoch();
        for (const Item& item : items) {
            const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(
                archive_entry_new(), archive_entry_free);
            archive_entry_set_pathname_utf8(entry.get(), item.name.toUtf8().constData());
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_perm(entry.get(), 0644);
            // The size goes into the tar header before any data, so it must equal the byte count
            // written just after.
            archive_entry_set_size(entry.get(), item.bytes.size());
            archive_entry_set_mtime(entry.get(), now, 0);
            // archive_write_data returns the number of bytes it took; any short count is treated
            // as a failure, like an error from the header.
            if (archive_write_header(a, entry.get()) != ARCHIVE_OK ||
                archive_write_data(a, item.bytes.constData(),
                                   static_cast<size_t>(item.bytes.size())) != item.bytes.size()) {
                archiveError = QString::fromUtf8(archive_error_string(a));
                return false;
            }
        }
        // Closing flushes the final tar blocks and the gzip trailer through WriteBlock; without it
        // the archive would end truncated.
        if (archive_write_close(a) != ARCHIVE_OK) {
            archiveError = QString::fromUtf8(archive_error_string(a));
            return false;
        }
        return true;
    });
    // WriteOutputFile's own reason wins; libarchive's message fills in only when the failure left
    // no reason.
    if (!result.Ok() && result.reason.isEmpty()) {
        result.reason = archiveError;
    }
    return result;
}

}  // namespace SupportBundle
