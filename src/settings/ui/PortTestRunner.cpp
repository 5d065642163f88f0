/*
 * Runs a PortProbeThread and waits for it without blocking the window. Run disables the button,
 * sets a busy cursor, starts the probe and starts a timer. Each tick checks whether the probe has
 * ended; once it has, the timer stops, the thread is joined, the message is shown and finished is
 * emitted. The destructor joins a running probe and restores the cursor.
 */
#include "settings/ui/PortTestRunner.h"

#include <QApplication>
#include <QPushButton>

#include "platform/Desktop.h"

namespace {

// The end of a run is noticed within about 20 ms; the timer ticks only between Run and the end of
// the run.
constexpr int kLookMs = 20;

}  // namespace

PortTestRunner::PortTestRunner(Desktop& desktop, QPushButton* button, QObject* parent)
    : QObject(parent), m_desktop(desktop), m_button(button) {
    m_look.setInterval(kLookMs);
    connect(&m_look, &QTimer::timeout, this, &PortTestRunner::LookForEnd);
}

// Run set the override cursor, and Done never ran for this probe, so the cursor is restored here
// to keep the cursor stack balanced.
PortTestRunner::~PortTestRunner() {
    if (m_probe.IsStarted()) {
        m_probe.Join();
        QApplication::restoreOverrideCursor();
    }
}

void PortTestRunner::Run(const PortParameters& parameters) {
    if (m_probe.IsStarted()) {
        return;
    }
    // The parameters are kept, because Done builds its message from them after the probe has
    // finished.
    m_parameters = parameters;
    if (m_button) {
        m_button->setEnabled(false);
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_probe.Start(parameters);
    m_look.start();
}

void PortTestRunner::LookForEnd() {
    if (!m_probe.Ended()) {
        return;
    }
    m_look.stop();
    // The thread is joined before its result, error and reply are read.
    m_probe.Join();
    Done(m_probe.TestResult(), m_probe.Error(), m_probe.Reply());
}

void PortTestRunner::Done(PortTestResult result, const PortError& error, const QByteArray& reply) {
    // This restore pairs with the setOverrideCursor call in Run.
    QApplication::restoreOverrideCursor();
    if (m_button) {
        m_button->setEnabled(true);
    }
    // The message keeps its own text first; the line below it is for the window only.
    QString message = PortTestMessage(result, m_parameters, error);
    const QString tested = PortTestWhatWasTested(result, m_parameters, reply);
    if (!tested.isEmpty()) {
        message += QStringLiteral("\n\n") + tested;
    }
    m_desktop.ShowMessage(
        message, result == PortTestResult::Ok ? Desktop::Icon::None : Desktop::Icon::Exclamation);
    // finished is emitted only after ShowMessage returns, so listeners see the outcome after the
    // user has seen it.
    Q_EMIT finished(result, error);
}
