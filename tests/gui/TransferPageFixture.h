#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "serial/CSerialPort.h"
#include "support/InstrumentPty.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "support/TransferSettings.h"
#include "transfer/ui/CDataPage.h"

// A data page on screen (offscreen) whose COM1 is a pseudo-terminal the test plays the
// instrument on; time-stamped downloads go to a temporary folder.
class TransferPageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_instrument.IsValid());
        TransferSettings::MapComPort(m_settings.Path(), 1, m_instrument.DevicePath());
        TransferSettings::StoreDefaultPath(m_settings.Path(), m_dir.path());
        m_page = std::make_unique<CDataPage>(m_desktop);
        m_page->resize(900, 560);
        m_page->show();
    }
    void TearDown() override { m_page.reset(); }

    GridModel& Grid() { return m_page->Grid(); }
    // True when no transfer holds the instrument's port: a fresh opener gets it.
    bool PortFree() const {
        CSerialPort probe;
        return probe.OpenDevice(m_instrument.DevicePath(), 9600, 8, Parity::None, StopBits::One);
    }
    QPushButton* Button(const char* name) const {
        return m_page->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QPushButton* DialogButton(QDialog* dialog, const char* name) {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Clicks a page button whose command runs a modal dialog, and lets `answer` work the
    // dialog once it is up. Returns whether a dialog came up at all.
    bool PressAndAnswer(const char* button, const std::function<void(QDialog*)>& answer) {
        bool answered = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                poll.stop();
                answered = true;
                answer(dialog);
            }
        });
        poll.start();
        QTest::mouseClick(Button(button), Qt::LeftButton);
        return answered;
    }
    static void ClickOk(QDialog* dialog) {
        QTest::mouseClick(DialogButton(dialog, "okButton"), Qt::LeftButton);
    }
    static void ClickCancel(QDialog* dialog) {
        QTest::mouseClick(DialogButton(dialog, "cancelButton"), Qt::LeftButton);
    }

    QString WriteFile(const QString& name, const QByteArray& content) {
        QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // Upload, Browse (answered with `path`), OK.
    bool StartUpload(const QString& path) {
        m_desktop.openAnswers = {path};
        return PressAndAnswer("uploadButton", [](QDialog* dialog) {
            QTest::mouseClick(DialogButton(dialog, "browseButton"), Qt::LeftButton);
            ClickOk(dialog);
        });
    }
    // Every count the progress row shows, in order, until the transfer has ended.
    QStringList CountsUntilEnd() {
        QStringList counts;
        const auto connection =
            QObject::connect(&Grid(), &QAbstractItemModel::dataChanged, m_page.get(), [&] {
                const QString count = Grid().TextMatrix(8, 4);
                if (!count.isEmpty() && (counts.isEmpty() || counts.back() != count)) {
                    counts.append(count);
                }
            });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_page->IsTransferRunning(); }, 10000));
        QObject::disconnect(connection);
        return counts;
    }
    QTimer* PageTimer() const { return m_page->findChild<QTimer*>("pageTimer"); }

    // Waits for the next tick of the page timer to have shown the progress row.
    bool WaitForTick() {
        const QString before = Grid().TextMatrix(8, 3);
        return QTest::qWaitFor([&] { return Grid().TextMatrix(8, 3) != before; }, 2000);
    }

    ScopedCurrentDir m_currentDir;  // no interface text file: the built-in texts
    ScopedSettingsFile m_settings;
    QTemporaryDir m_dir;
    InstrumentPty m_instrument;
    ScriptedDesktop m_desktop;
    std::unique_ptr<CDataPage> m_page;
};
