#pragma once

#include <QDialog>
#include <QList>

#include <memory>

#include "diag/Diagnosis.h"
#include "diag/SupportBundle.h"

class Desktop;
class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;
class SystemView;

// "Diagnose": why the link to the instrument may not work, one finding per check with what to do,
// and the support bundle: the dialog lists every file the bundle will hold before "Save support
// bundle..." writes exactly those. Opened from the setting tab and from "Comm set".
class DiagnosisDlg : public QDialog {
    Q_OBJECT

public:
    // `system`: the machine to look at; none is this machine.
    DiagnosisDlg(Desktop& desktop, Diagnosis::Request request, QWidget* parent = nullptr,
                 std::shared_ptr<const SystemView> system = nullptr);

    // The request for a port and its line settings, with the stored download folders.
    static Diagnosis::Request RequestFor(const SerialSettings& settings);

    const Diagnosis::Result& Result() const { return m_result; }
    const QList<SupportBundle::Item>& BundleItems() const { return m_items; }

public Q_SLOTS:
    // Looks again (after the user changed something) and shows the new findings.
    void OnDiagnose();
    void OnSaveBundle();

private:
    Desktop& m_desktop;
    Diagnosis::Request m_request;
    std::shared_ptr<const SystemView> m_system;
    Diagnosis::Result m_result;
    QList<SupportBundle::Item> m_items;
    QLabel* m_heading = nullptr;
    QTextBrowser* m_findings = nullptr;
    QListWidget* m_bundleContents = nullptr;
    QPushButton* m_againButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
