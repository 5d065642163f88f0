#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the instrument stand-in (tools/instrument, `vell-instrument --help` lists its options) for
// one test: start it with arguments, take the pseudo-terminal device it prints, let the code
// under test talk to that device, then wait for the stand-in to finish and read the files it
// wrote. Its standard error goes to the test's (add "--verbose" to see its sessions). A stand-in
// still running when the object dies is terminated.
//
//   StandIn standIn;
//   ASSERT_TRUE(standIn.Start({"--send", recordsFile, "--baud", "115200", "--pause", "200"}));
//   ASSERT_TRUE(StandIn::MapPort(1, standIn.DevicePath()));   // [Ports] COM1=<device>
//   ... run the download ...
//   EXPECT_EQ(standIn.WaitForExit(), 0);
class StandIn {
public:
    // Exit statuses of vell-instrument.
    enum Status {
        kDone = 0,
        kError = 1,
        kUsage = 2,
        kTimedOut = 3,
        kClosedEarly = 4,
        kTerminated = 5,
        kNotFinished = -1
    };

    StandIn() = default;
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // Starts it and waits (at most 10 s) for the device path. False when it did not start or
    // printed no path.
    bool Start(const QStringList& arguments);
    QString DevicePath() const { return m_device; }
    bool IsRunning() const;

    // Waits for it to end by itself; returns its exit status, or kNotFinished when it did not end
    // within the time (it is then killed).
    int WaitForExit(int timeoutMs = 30000);
    // Ends it with SIGTERM and waits; returns its exit status (kTerminated when the signal ended
    // it, or the status it ended with before).
    int Terminate();

    // The program: VELL_INSTRUMENT_PATH of the build.
    static QString ProgramPath();
    // Writes `COM<port>=<device>` into group Ports of the settings file (VELLCOMM_CONFIG),
    // keeping everything else. True when the file holds it.
    static bool MapPort(int port, const QString& device);
    // Writes bytes to a file (for --send, --send-raw); true when all were written.
    static bool WriteFile(const QString& path, const QByteArray& bytes);

    // A row of the file --times writes: when a received line (or the EOT) arrived, in
    // milliseconds from the first byte, and which: "1", "2", ... or "EOT".
    struct LineTime {
        double ms = 0;
        QByteArray what;
    };
    // The rows of a times file in order; none when it cannot be read.
    static QList<LineTime> ReadTimes(const QString& path);

private:
    QProcess m_process;
    QString m_device;
};
