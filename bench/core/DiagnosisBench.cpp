// The link diagnosis: classifying a download's bytes (run after every download, on all of
// them), and the whole diagnosis of this machine (what Diagnose... and vellcomm-cli doctor wait
// for), and writing the support bundle with a 5 MB raw download in it.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "diag/Diagnosis.h"
#include "diag/ReceivedBytes.h"
#include "diag/SupportBundle.h"
#include "diag/SystemView.h"

namespace {

// 100,000 records as the instrument sends them, about 4.5 MB.
QByteArray Records() {
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i) {
        bytes += "E," + QByteArray::number(i) + ",123.45670,89.59590,35.210,1.600\r\n";
    }
    return bytes;
}

void BM_ClassifyDownload(benchmark::State& state) {
    const QByteArray bytes = Records();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReceivedBytes::Classify(bytes));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ClassifyDownload)->Unit(benchmark::kMillisecond);

void BM_DiagnoseThisMachine(benchmark::State& state) {
    QTemporaryDir downloads;
    QFile raw(downloads.filePath("01-01-2026-10-00.raw"));
    raw.open(QIODevice::WriteOnly);
    raw.write(Records());
    raw.close();
    Diagnosis::Request request;
    request.device = "/dev/ttyS0";
    request.downloadFolders = {downloads.path()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Diagnosis::Run(SystemView(), request));
    }
}
BENCHMARK(BM_DiagnoseThisMachine)->Unit(benchmark::kMillisecond);

void BM_WriteSupportBundle(benchmark::State& state) {
    QTemporaryDir dir;
    const QList<SupportBundle::Item> items = {
        {"vellcomm-support/diagnosis.txt", "the diagnosis", {}, QByteArray(2000, 'x')},
        {"vellcomm-support/downloads/01-01-2026-10-00.raw", "the last download", {}, Records()}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(SupportBundle::Write(dir.filePath("bundle.tar.gz"), items));
    }
}
BENCHMARK(BM_WriteSupportBundle)->Unit(benchmark::kMillisecond);

}  // namespace
