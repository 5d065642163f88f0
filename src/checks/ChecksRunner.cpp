#include "checks/ChecksRunner.h"

#include <QStringView>

#include <utility>

#include "grid/GridModel.h"

namespace {

// The columns the checks read: the kind letter and the six fields after it.
constexpr int kFirstCol = 1;
constexpr int kLastCol = 7;

// The record cells of the grid, in a model of their own that nothing else changes.
std::unique_ptr<GridModel> CopyCells(const GridModel& grid) {
    auto copy = std::make_unique<GridModel>();
    GridModel::BulkUpdate bulk(*copy);
    copy->SetCols(kLastCol + 1);
    copy->SetRows(grid.Rows());
    GridCell cells[kLastCol - kFirstCol + 1];
    for (int row = 1; row < grid.Rows(); ++row) {
        for (int col = kFirstCol; col <= kLastCol; ++col) {
            cells[col - kFirstCol] = grid.Cell(row, col);
        }
        copy->SetRowCells(row, kFirstCol, cells);
    }
    return copy;
}

}  // namespace

namespace {
// How often the owner's thread looks for a finished run while one is open: quick enough that
// the panel follows an edit at once, and idle otherwise.
constexpr int kLookIntervalMs = 15;
}  // namespace

ChecksRunner::ChecksRunner(QObject* parent) : QObject(parent) {
    m_look.setInterval(kLookIntervalMs);
    connect(&m_look, &QTimer::timeout, this, &ChecksRunner::LookForResult);
    m_thread = std::thread([this] { Loop(); });
}

ChecksRunner::~ChecksRunner() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

std::uint64_t ChecksRunner::Start(const GridModel& grid, const CheckTolerances& tolerances) {
    std::unique_ptr<GridModel> cells = CopyCells(grid);
    std::vector<std::unique_ptr<GridModel>> done;
    std::uint64_t request = 0;
    {
        std::lock_guard lock(m_mutex);
        request = ++m_lastRequest;
        m_waiting = Job{request, std::move(cells), tolerances};
        done.swap(m_done);
    }
    m_wake.notify_all();
    m_look.start();
    return request;  // `done` (a copy already checked) goes here, on the thread that made it
}

std::optional<ChecksRunner::Result> ChecksRunner::TakeResult() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_result, std::nullopt);
}

void ChecksRunner::Loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_waiting.has_value(); });
        if (m_stop) {
            return;
        }
        Job job = std::move(*m_waiting);
        m_waiting.reset();
        lock.unlock();
        Result result{job.request, SurveyChecks::Run(*job.cells, job.tolerances)};
        lock.lock();
        m_lastAnswered = result.request;
        m_result = std::move(result);
        m_done.push_back(std::move(job.cells));
    }
}

void ChecksRunner::LookForResult() {
    std::uint64_t answered = 0;
    bool open = false;
    {
        std::lock_guard lock(m_mutex);
        answered = m_lastAnswered;
        open = answered != m_lastRequest;
    }
    if (!open) {
        m_look.stop();
    }
    if (answered != m_lastAnnounced) {
        m_lastAnnounced = answered;
        Q_EMIT finished();
    }
}
