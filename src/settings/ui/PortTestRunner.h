#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "serial/PortError.h"
#include "settings/PortParameters.h"
#include "transfer/PortProbe.h"
#include "transfer/PortProbeThread.h"

class Desktop;
class QPushButton;

// Runs the port test off the window's thread, so the window keeps painting during its wait:
// the button is disabled and the cursor busy while it runs, then the message is shown through
// the desktop, with a line on what was tested and what to do. The window's thread looks for the
// end of the run with a short timer that ticks only while one runs; the worker is always joined
// (at the latest when the runner goes away).
class PortTestRunner : public QObject {
    Q_OBJECT

public:
    PortTestRunner(Desktop& desktop, QPushButton* button, QObject* parent = nullptr);
    ~PortTestRunner() override;

    // Starts a test with these parameters; does nothing while one runs.
    void Run(const PortParameters& parameters);
    bool IsRunning() const { return m_probe.IsStarted(); }

Q_SIGNALS:
    // After the message was shown.
    void finished(PortTestResult result, const PortError& error);

private:
    void LookForEnd();
    void Done(PortTestResult result, const PortError& error, const QByteArray& reply);

    Desktop& m_desktop;
    QPointer<QPushButton> m_button;
    PortParameters m_parameters;
    PortProbeThread m_probe;
    QTimer m_look;
};
