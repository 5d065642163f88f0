#pragma once

#include <QObject>
#include <QTimer>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "checks/SurveyChecks.h"

class GridModel;

// Runs the survey checks on a thread of its own, so a large grid (about 60 ms for 100,000 rows)
// does not hold up the window after every edit. Start copies the record cells (the grid itself
// is the window's and changes under it; the copy costs a quarter of a run) and hands them to the
// thread; a request that arrives while one waits replaces it. `finished` is emitted on the
// owner's thread once a run is done; TakeResult then gives its report. The owner's thread looks
// for a finished run with a short timer that ticks only while a request is open, rather than
// being posted to from the worker. The thread has this one owner: the destructor stops it,
// ending its wait at once, and joins it.
class ChecksRunner : public QObject {
    Q_OBJECT

public:
    struct Result {
        // The request it answers: the value Start returned.
        std::uint64_t request = 0;
        SurveyChecks::Report report;
    };

    explicit ChecksRunner(QObject* parent = nullptr);
    ~ChecksRunner() override;
    ChecksRunner(const ChecksRunner&) = delete;
    ChecksRunner& operator=(const ChecksRunner&) = delete;

    // Asks for a run over the grid as it is now; returns the request's number.
    std::uint64_t Start(const GridModel& grid, const CheckTolerances& tolerances);
    // The latest finished run, once; none when nothing new has finished.
    std::optional<Result> TakeResult();

Q_SIGNALS:
    void finished();

private:
    struct Job {
        std::uint64_t request = 0;
        std::unique_ptr<GridModel> cells;
        CheckTolerances tolerances;
    };

    void Loop();
    // On the owner's thread: emits `finished` once a run has ended, and stops looking once
    // every request has been answered.
    void LookForResult();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::uint64_t m_lastRequest = 0;
    std::optional<Job> m_waiting;
    std::optional<Result> m_result;
    // The last request whose run has ended (its result may already have been taken).
    std::uint64_t m_lastAnswered = 0;
    // The owner's thread only.
    std::uint64_t m_lastAnnounced = 0;
    QTimer m_look;
    // Copies already checked, handed back so they are destroyed on the thread that made them.
    std::vector<std::unique_ptr<GridModel>> m_done;
    std::thread m_thread;
};
