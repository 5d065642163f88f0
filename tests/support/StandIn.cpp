#include "support/StandIn.h"

#include <QDeadlineTimer>
#include <QFile>

#include "settings/SettingsStore.h"

StandIn::~StandIn() {
    if (m_process.state() != QProcess::NotRunning) {
        Terminate();
    }
}

QString StandIn::ProgramPath() {
#ifdef VELL_INSTRUMENT_PATH
    // The path is fixed at build time; without the macro the path is empty and Start returns
    // false.
    return QStringLiteral(VELL_INSTRUMENT_PATH);
#else
    return {};
#endif
}

bool StandIn::Start(const QStringList& arguments) {
    const QString program = ProgramPath();
    // A second Start while the process still runs is refused.
    if (program.isEmpty() || m_process.state() != QProcess::NotRunning) {
        return false;
    }
    // Standard error goes to the test's own, while standard output stays readable here for the
    // device line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(10000)) {
        return false;
    }
    QDeadlineTimer deadline(10000);
    // The loop waits until a whole line has arrived or the 10 s deadline passes; a wake-up with
    // only part of a line keeps waiting.
    while (!m_process.canReadLine() && !deadline.hasExpired()) {
        // The loop stops early when the wait failed and the process has ended, since no more
        // output can come.
        if (!m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime())) &&
            m_process.state() == QProcess::NotRunning) {
            break;
        }
    }
    if (!m_process.canReadLine()) {
        return false;
    }
    // trimmed drops the newline; a blank first line leaves m_device empty, and Start returns
    // false.
    m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    return !m_device.isEmpty();
}

bool StandIn::IsRunning() const {
    return m_process.state() != QProcess::NotRunning;
}

int StandIn::WaitForExit(int timeoutMs) {
    // If the process is still running when the time is up, it is killed, given up to 5 s to go,
    // and reported as kNotFinished.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(5000);
        return kNotFinished;
    }
    // An abnormal end, such as death by a signal the program does not handle, also reports
    // kNotFinished.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : kNotFinished;
}

int StandIn::Terminate() {
    if (m_process.state() != QProcess::NotRunning) {
        // On Unix terminate sends SIGTERM; WaitForExit then kills the process if it has not ended
        // within 10 s.
        m_process.terminate();
    }
    return WaitForExit(10000);
}

bool StandIn::MapPort(int port, const QString& device) {
    // Port 3 gives the key "COM3" in the group "Ports".
    return SettingsStore::SaveValue(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port),
                                    device);
}

bool StandIn::WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // An existing file is truncated; the result is true only when the file opened and every byte
    // was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QList<StandIn::LineTime> StandIn::ReadTimes(const QString& path) {
    QFile file(path);
    QList<LineTime> rows;
    if (!file.open(QIODevice::ReadOnly)) {
        return rows;
    }
    // "MS<TAB>WHAT" a line.
    for (const QByteArray& line : file.readAll().split('\n')) {
        // tab > 0 needs a non-empty time field, so lines without a tab are skipped, including the
        // empty piece after the final newline. "12.5\t1" gives {12.5, "1"}; a time that does not
        // parse becomes 0.
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0) {
            rows.append({line.left(tab).toDouble(), line.mid(tab + 1)});
        }
    }
    return rows;
}
