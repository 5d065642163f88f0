#pragma once

#include <QObject>

class QSocketNotifier;

// The signals that end a process when nobody handles them (SIGTERM and SIGHUP at logout or from
// a service manager, SIGINT) turned into a Qt signal on the event loop, so the window can stop a
// transfer and keep what arrived before it quits. One instance per process; the handler only
// writes the signal's number to a pipe, which is all a handler may safely do.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // "SIGTERM", "SIGHUP", ...
    static QString Name(int signal);

Q_SIGNALS:
    void Received(int signal);

private:
    void Take();

    QSocketNotifier* m_notifier = nullptr;
};
