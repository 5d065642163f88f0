// Downloads through the data page from the instrument stand-in: how close to the line's own
// speed a download fills the grid and writes its file, and what waiting for the instrument
// costs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/resource.h>

#include "support/ScriptedDesktop.h"
#include "support/StandIn.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"

namespace {

using Clock = std::chrono::steady_clock;

// Settings of the benchmark's own: COM1 is the stand-in at 115200 baud, downloads go to `dir`.
void StoreSettings(const QString& device, const QString& dir) {
    QSettings settings(QString::fromLocal8Bit(qgetenv("VELLCOMM_CONFIG")), QSettings::IniFormat);
    settings.setValue("Ports/COM1", device);
    settings.setValue("ComStatus/Port", "0");
    settings.setValue("ComStatus/Baud", "6");
    settings.setValue("ComStatus/Character", "0");
    settings.setValue("OtherSet/Defaultpath", dir);
}

// Presses Download and OK.
void StartDownload(CDataPage& page) {
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            dialog->accept();
        }
    });
    poll.start();
    page.findChild<QPushButton*>("downloadButton")->click();
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// 10,000 records (about 500 KB) at 115200 baud: from the first byte to a filled grid and a
// written raw file, against the line time (bytes x 10 / baud).
void BM_DownloadAtLineSpeed(benchmark::State& state) {
    ScopedCurrentDir currentDir;
    ScopedSettingsFile settingsFile;
    QTemporaryDir dir;
    QByteArray records;
    for (int i = 1; i <= 10000; ++i) {
        records += "E," + QByteArray::number(100000 + i) +
                   ",PCODE-A,12345.6789,23456.7890,123.456,1.50\r\n";
    }
    const QString recordsFile = dir.filePath("records.txt");
    StandIn::WriteFile(recordsFile, records);
    const qsizetype bytes = records.size() + 1;  // and the EOT
    const double lineSeconds = static_cast<double>(bytes) * 10.0 / 115200.0;

    for (auto _ : state) {
        StandIn instrument;
        instrument.Start({"--send", recordsFile, "--baud", "115200", "--pause", "200"});
        StoreSettings(instrument.DevicePath(), dir.path());
        ScriptedDesktop desktop;
        CDataPage page(desktop);
        page.show();

        // The first byte, seen from a thread of its own so the event loop is not disturbed.
        std::atomic<bool> watching{true};
        std::atomic<Clock::rep> firstByte{0};
        std::thread watcher([&] {
            while (watching && page.Download().ReceivedSize() == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            firstByte = Clock::now().time_since_epoch().count();
        });
        Clock::time_point done;
        desktop.onMessage = [&](const ScriptedDesktop::Message&) { done = Clock::now(); };
        StartDownload(page);
        const auto deadline = Clock::now() + std::chrono::duration<double>(3 * lineSeconds + 10);
        while (desktop.messages.isEmpty() && Clock::now() < deadline) {
            Wait(5);
        }
        watching = false;
        watcher.join();
        if (desktop.messages.isEmpty() || desktop.messages[0].caption != "Auto Save OK") {
            state.SkipWithError("the download did not finish");
            break;
        }
        const double seconds = std::chrono::duration<double>(
                                   done - Clock::time_point(Clock::duration(firstByte.load())))
                                   .count();
        state.SetIterationTime(seconds);
        state.counters["records"] = page.Grid().Rows() - 1;
        state.counters["line_time_s"] = lineSeconds;
        state.counters["ratio"] = seconds / lineSeconds;
        instrument.WaitForExit();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DownloadAtLineSpeed)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A download waiting for the instrument to send (the argument's seconds): the process's CPU
// time meanwhile.
void BM_IdleDownloadCpu(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    ScopedCurrentDir currentDir;
    ScopedSettingsFile settingsFile;
    QTemporaryDir dir;
    for (auto _ : state) {
        StandIn instrument;
        instrument.Start({"--send-raw", "/dev/null", "--pause", "600000"});
        StoreSettings(instrument.DevicePath(), dir.path());
        ScriptedDesktop desktop;
        CDataPage page(desktop);
        page.show();
        StartDownload(page);
        const double cpuBefore = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        Wait(seconds * 1000);
        const double cpu = CpuSeconds() - cpuBefore;
        const double elapsed = static_cast<double>(wall.elapsed()) / 1000.0;
        page.OnClose();
        state.SetIterationTime(elapsed);
        state.counters["cpu_ms"] = cpu * 1000.0;
        state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / elapsed;
        instrument.Terminate();
    }
}
BENCHMARK(BM_IdleDownloadCpu)
    ->Arg(10)
    ->Arg(60)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
