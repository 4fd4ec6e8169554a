// A termination signal (log-out, kill, Ctrl+C) closes the window as the user would: the settings
// are saved, the scratch folder goes, and an open modal dialog does not hold the close up.

#include "CloseOnSignal.h"
#include "GuiTestFolders.h"
#include "ModalAnswer.h"
#include "frm_Main.h"

#include <QMessageBox>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <unistd.h>

class TestCloseOnSignal : public QObject {
    Q_OBJECT
    QScopedPointer<TGuiTestFolders> m_folders;

private slots:
    void initTestCase() { CloseWindowsOnSignal(); }
    void init() { m_folders.reset(new TGuiTestFolders); }

    void signalClosesTheWindow_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("modal");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false;
        QTest::newRow("SIGINT while a message box is open") << int(SIGINT) << true;
    }
    void signalClosesTheWindow()
    {
        QFETCH(int, signal);
        QFETCH(bool, modal);
        TorvMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(QDir().mkpath(TempDir));
        if (modal) {
            AnswerNextModal([signal](QWidget *) { ::raise(signal); });
            QMessageBox::information(&w, QStringLiteral("Orvane"), QStringLiteral("открыт"));
        } else {
            ::raise(signal);
        }
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(QFile::exists(m_folders->Config()));
        QVERIFY(!QFileInfo::exists(TempDir));
    }

    // The session ends (SIGTERM) where the settings cannot be saved (a read-only home; here a
    // folder in config.ini's place): no box waits for an answer nobody gives; the error goes to
    // standard error and the window closes.
    void unsavedSettingsGoToStandardError()
    {
        QVERIFY(QDir().mkpath(m_folders->Config()));
        // The box that says at start that the settings cannot be read is answered; a box
        // after the signal is counted.
        bool signalled = false;
        QStringList boxes;
        TShowWatch watch([&](QWidget *shown) {
            if (auto *box = qobject_cast<QMessageBox *>(shown)) {
                if (signalled)
                    boxes << box->text();
                QTimer::singleShot(0, box, &QMessageBox::accept);
            }
        });
        TorvMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(50);
        QTemporaryFile captured;
        QVERIFY(captured.open());
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(captured.handle(), STDERR_FILENO);
        signalled = true;
        ::raise(SIGTERM);
        QTRY_VERIFY(!w.isVisible());
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        QCOMPARE(boxes, QStringList());
        captured.seek(0);
        const QString err = QString::fromUtf8(captured.readAll());
        QVERIFY2(err.contains(QStringLiteral("orvane: Unable to write to ") + m_folders->Config()), qPrintable(err));
    }
};

QTEST_MAIN(TestCloseOnSignal)
#include "test_close_on_signal.moc"
