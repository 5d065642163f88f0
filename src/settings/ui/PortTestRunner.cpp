#include "settings/ui/PortTestRunner.h"

#include <QApplication>
#include <QMetaObject>
#include <QPushButton>

#include "platform/Desktop.h"

PortTestRunner::PortTestRunner(Desktop& desktop, QPushButton* button, QObject* parent)
    : QObject(parent), m_desktop(desktop), m_button(button) {}

PortTestRunner::~PortTestRunner() {
    if (m_worker.joinable()) {
        m_worker.join();
        QApplication::restoreOverrideCursor();
    }
}

void PortTestRunner::Run(const PortParameters& parameters) {
    if (m_worker.joinable()) {
        return;
    }
    m_parameters = parameters;
    if (m_button) {
        m_button->setEnabled(false);
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_worker = std::thread([this, parameters] {
        PortError error;
        QByteArray reply;
        const PortTestResult result = ProbePort(parameters, &reply, &error);
        // Back on the window's thread; dropped if the runner is gone by then.
        QMetaObject::invokeMethod(
            this, [this, result, error, reply] { Done(result, error, reply); },
            Qt::QueuedConnection);
    });
}

void PortTestRunner::Done(PortTestResult result, const PortError& error, const QByteArray& reply) {
    if (m_worker.joinable()) {
        m_worker.join();
    }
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
    Q_EMIT finished(result, error);
}
