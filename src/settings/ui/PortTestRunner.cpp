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
        const PortTestResult result = ProbePort(parameters, nullptr, &error);
        // Back on the window's thread; dropped if the runner is gone by then.
        QMetaObject::invokeMethod(
            this, [this, result, error] { Done(result, error); }, Qt::QueuedConnection);
    });
}

void PortTestRunner::Done(PortTestResult result, const PortError& error) {
    if (m_worker.joinable()) {
        m_worker.join();
    }
    QApplication::restoreOverrideCursor();
    if (m_button) {
        m_button->setEnabled(true);
    }
    m_desktop.ShowMessage(
        PortTestMessage(result, m_parameters, error),
        result == PortTestResult::Ok ? Desktop::Icon::None : Desktop::Icon::Exclamation);
    Q_EMIT finished(result, error);
}
