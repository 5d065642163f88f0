// The stand-in's --garble sends what a wrong baud rate or parity makes of records; vellcomm-cli
// download keeps those bytes and says the line settings probably differ.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "diag/ReceivedBytes.h"
#include "support/CliRun.h"
#include "support/StandIn.h"
#include "support/TestDirs.h"

namespace {

TEST(GarbledDownloadTest, MismatchedSettingsAreNamed) {
    ScopedSettingsFile settings;
    QTemporaryDir dir;
    const QString records = dir.filePath("records.txt");
    ASSERT_TRUE(StandIn::WriteFile(records,
                                   "1,A,100.000,200.000,10.000\n2,B,101.500,201.000,10.100\n"
                                   "3,C,102.000,202.000,10.200\n4,D,103.000,203.000,10.300\n"));
    struct Case {
        const char* name;
        QStringList garble;
        ReceivedBytes::Verdict verdict;
    };
    const QList<Case> cases = {
        {"SameSettings", {}, ReceivedBytes::Verdict::Clean},
        {"SevenEvenReadAsEightNone", {"--garble", "parity"}, ReceivedBytes::Verdict::Garbled},
        {"ReceiverSlower", {"--garble", "baud:2400"}, ReceivedBytes::Verdict::Garbled},
        {"ReceiverFaster", {"--garble", "baud:19200"}, ReceivedBytes::Verdict::Garbled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn instrument;
        ASSERT_TRUE(instrument.Start(
            QStringList{"--send", records, "--baud", "9600", "--pause", "100", "--linger", "5"} +
            c.garble));
        const QString raw = dir.filePath(QStringLiteral("%1.raw").arg(c.name));
        const CliRun run = RunCli({"download", "--device", instrument.DevicePath(), "--baud",
                                   "9600", "--data-bits", "8", "--timeout", "1", "-o", raw});
        // Garbage rarely holds the end mark: then what arrived is the partial file.
        const QByteArray kept = ReadFileBytes(QFile::exists(raw) ? raw : raw + ".partial");
        // With nothing kept, the verdict check would mean nothing, so the case stops here and
        // shows the CLI's error text.
        ASSERT_FALSE(kept.isEmpty()) << run.err.constData();
        EXPECT_EQ(ReceivedBytes::Classify(kept).verdict, c.verdict);
        // The warning must appear on standard error exactly when the kept bytes are classed
        // Garbled: a clean download must not carry it, and a garbled one must.
        EXPECT_EQ(run.err.contains("the line settings probably differ from the instrument's"),
                  c.verdict == ReceivedBytes::Verdict::Garbled)
            << run.err.constData();
        instrument.Terminate();
    }
}

}  // namespace
