/*
 * Runs TUpdateCheck against a local HTTP server that answers every request with a fixed status and
 * body, or with a body that never ends. The tests check which message box the check raises, what
 * that box says, and what the check saves to version.txt in TempDir. RunCheck builds one check and
 * records the box named UpdateBox before rejecting it. It then waits for finished. The data rows
 * of answers pair each served body with the box it should produce. checkAtStartFollowsTheSetting
 * puts a check aimed at the local server in the main window's Updater and fires the start timer.
 * silentWithoutServer points the check at a port that nothing listens on.
 */
#include "GuiTestFolders.h"
#include "ModalAnswer.h"
#include "UpdateCheck.h"
#include "config/IniFile.h"
#include "config/Version.h"
#include "frm_Main.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// A one-page HTTP server on 127.0.0.1: answers every request with the same status and body,
// or, when `endless`, with a body that never ends.
class TUpdateServer : public QObject {
public:
    // The port is picked by the system, so concurrent runs do not collide; QVERIFY here only
    // records a failure and leaves the constructor.
    TUpdateServer(int status, QByteArray body, bool endless = false)
        : m_status(status), m_body(std::move(body)), m_endless(endless)
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, &TUpdateServer::Accept);
    }
    // Accept never looks at the path, so any path on this port gets the same answer.
    QUrl Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/orvane.txt").arg(m_server.serverPort())); }
    int Requests() const { return m_requests; }

private:
    void Accept()
    {
        // nextPendingConnection returns null once the queue is drained, so one newConnection
        // signal may take several sockets. Each socket counts as a request whether or not it ever
        // sends complete headers.
        while (QTcpSocket *s = m_server.nextPendingConnection()) {
            ++m_requests;
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // The server replies only to a read that holds the blank line ending the request
                // headers. The answered flag is stored on the socket itself, so later bytes on the
                // same socket get no second reply.
                if (!s->readAll().contains("\r\n\r\n") || s->property("answered").toBool())
                    return;
                s->setProperty("answered", true);
                // The reason phrase is a fixed X, so only the numeric status differs between rows.
                QByteArray head = "HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: text/plain\r\n";
                if (m_endless) {
                    // With no Content-Length and no close, the headers end and the body runs on
                    // for as long as Pump keeps writing.
                    s->write(head + "\r\n");
                    Pump(s);
                } else {
                    // Content-Length and Connection: close make the reply complete and finite;
                    // disconnectFromHost closes only after the queued bytes are written.
                    s->write(head + "Content-Length: " + QByteArray::number(m_body.size())
                             + "\r\nConnection: close\r\n\r\n" + m_body);
                    s->disconnectFromHost();
                }
            });
        }
    }
    void Pump(QTcpSocket *s)
    {
        // Pumping stops when the peer has gone or when 64 MiB have been written in total. m_pumped
        // is shared by every socket of this server, so that total covers all of them and bounds
        // the test if the client never aborts.
        if (s->state() != QAbstractSocket::ConnectedState || m_pumped > 64 * 1024 * 1024)
            return;
        const QByteArray chunk(16 * 1024, 'x');
        m_pumped += chunk.size();
        s->write(chunk);
        // One 16 KiB chunk goes out per tick, with the socket as timer context, so the chain ends
        // by itself once the socket is destroyed. The 8 KiB limit checked in answers is already
        // exceeded by the first chunk.
        QTimer::singleShot(1, s, [this, s] { Pump(s); });
    }

    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    bool m_endless;
    int m_requests = 0;
    qint64 m_pumped = 0;
};

// What RunCheck saw of the update box; shown stays false when no box named UpdateBox appeared.
struct TSeenBox {
    bool shown = false;
    QString title, text;
};

// Runs one check and answers whatever box it shows with Cancel or OK.
TSeenBox RunCheck(const QUrl &url)
{
    QWidget owner;
    TUpdateCheck check(&owner, url, QUrl(QStringLiteral("http://127.0.0.1:1/")));
    TSeenBox seen;
    // Every widget shown during the check passes through this callback, but only a QMessageBox
    // named UpdateBox is recorded. Its reject is deferred by a zero timer, so it runs from the
    // event loop after the show has been handled.
    TShowWatch watch([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box || box->objectName() != QLatin1String("UpdateBox"))
            return;
        // A later update box would overwrite these fields; each row expects exactly one.
        seen = {true, box->windowTitle(), box->text()};
        QTimer::singleShot(0, box, [box] { box->reject(); });
    });
    // The spy exists before AppUpdater is called, so a finished emitted during the call itself is
    // still counted.
    QSignalSpy done(&check, &TUpdateCheck::finished);
    check.AppUpdater();
    check.AppUpdater();  // a second request while one runs is not doubled
    // finished may already have fired during the two calls. The wait happens only if it has not,
    // for up to 30 s. A timeout is not failed here; the caller's checks on seen catch it.
    if (done.isEmpty())
        done.wait(30000);
    return seen;
}

}  // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
    QScopedPointer<TGuiTestFolders> m_folders;

private slots:
    void initTestCase()
    {
        // One set of test folders serves every row of the case.
        m_folders.reset(new TGuiTestFolders);
        // AppVersion must be loaded before answers_data builds the same row from it.
        LoadAppVersion();
        QVERIFY(!AppVersion.isEmpty());
    }

    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("endless");
        QTest::addColumn<QString>("title");  // empty: no box at all
        QTest::addColumn<QString>("text");

        // "Скачайте новую версию." in CP1251.
        const QByteArray news = QByteArray("\xd1\xea\xe0\xf7\xe0\xe9\xf2\xe5 \xed\xee\xe2\xf3\xfe "
                                           "\xe2\xe5\xf0\xf1\xe8\xfe.")
                                    .toBase64();
        // The text the box should show once the check has decoded the base64 announcement above.
        const QString newsText = QString::fromUtf8("Скачайте новую версию.");
        const QString question = QStringLiteral("\r\n\r\nПерейти на сайт программы?");
        const QString none = QStringLiteral("Нет новых версий.");
        const QString latest = QStringLiteral("Вы используете самую последнюю версию.");
        // The running version itself, so the same row is neither newer nor older.
        const QByteArray own = AppVersion.toLatin1();

        // Each line reads version|base64 announcement. A version of 99.0 must give a box titled
        // with it, holding the decoded text followed by the question.
        QTest::newRow("newer") << 200 << "99.0|" + news << false << QStringLiteral("Новая версия! - 99.0")
                               << newsText + question;
        QTest::newRow("same") << 200 << own + "|" + news << false << none << latest;
        // The last line decides: a newer line followed by 0.0.1, or by an empty final line,
        // announces nothing.
        QTest::newRow("older last line after a newer one")
            << 200 << "99.0|" + news + "\r\n0.0.1|" + news << false << none << latest;
        QTest::newRow("final empty line") << 200 << "99.0|" + news + "\r\n\r\n" << false << none << latest;
        // A line without a separator still counts as a version with an empty announcement, so the
        // box text is the question alone.
        QTest::newRow("line without separator")
            << 200 << QByteArray("99.0") << false << QStringLiteral("Новая версия! - 99.0") << question;
        QTest::newRow("empty file") << 200 << QByteArray() << false << none << latest;
        // The announcement is set as plain text, so the markup reaches the box literally.
        QTest::newRow("announcement is plain text")
            << 200 << "99.0|" + QByteArray("<b>bold</b>").toBase64() << false << QStringLiteral("Новая версия! - 99.0")
            << QStringLiteral("<b>bold</b>") + question;
        // A non-200 status counts as no news, even though the body names a newer version.
        QTest::newRow("404 page announces nothing") << 404 << QByteArray("99.0|") << false << none << latest;
        // An endless body counts as no news once it is cut off at the size limit.
        QTest::newRow("endless answer announces nothing") << 200 << QByteArray() << true << none << latest;
    }

    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, endless);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TUpdateServer server(status, body, endless);
        const TSeenBox seen = RunCheck(server.Url());
        // Exactly one request, even though RunCheck calls AppUpdater twice.
        QCOMPARE(server.Requests(), 1);
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.text, text);

        // The download is kept as it came, cut off at the limit.
        QFile file(TempDir + QStringLiteral("version.txt"));
        // In the endless row the saved file holds between 1 byte and 8 KiB, depending on how much
        // arrived before the cut.
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (endless)
            QVERIFY(file.size() > 0 && file.size() <= 8 * 1024);
        else
            QCOMPARE(file.readAll(), body);
    }

    // The check at start follows "Проверять обновления при запуске": switched off (an installed
    // copy's default), no request leaves the machine; the menu's check still asks.
    void checkAtStartFollowsTheSetting_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void checkAtStartFollowsTheSetting()
    {
        QFETCH(bool, on);
        // The setting is written before the window is built, so the window sees it from the start.
        TIniFile(m_folders->Config()).WriteBool(QStringLiteral("AUTO"), QStringLiteral("CheckUpdates"), on);
        TUpdateServer server(200, AppVersion.toLatin1() + '|');
        TorvMain w;
        // The window's own updater is replaced, so both the start check and the menu check go to
        // the local server.
        delete w.Updater;
        w.Updater = new TUpdateCheck(&w, server.Url(), QUrl(QStringLiteral("http://127.0.0.1:1/")));
        TShowWatch watch([](QWidget *shown) {
            if (auto *box = qobject_cast<QMessageBox *>(shown))
                QTimer::singleShot(0, box, [box] { box->reject(); });
        });
        QSignalSpy done(w.Updater, &TUpdateCheck::finished);
        QSignalSpy fired(w.Timer, &QTimer::timeout);
        // An interval of 0 makes the timeout arrive on the next pass of the event loop.
        w.Timer->start(0);
        QVERIFY(fired.wait(10000));
        // Right after the timeout, the check is in flight only when the setting is on; when it is
        // off, the check never started.
        QCOMPARE(w.Updater->Busy(), on);
        if (on)
            QVERIFY(done.count() || done.wait(30000));
        QCOMPARE(server.Requests(), on ? 1 : 0);
        QVERIFY(!w.Timer->isActive());  // once per start

        w.GetUpdate();  // asked for: always
        // With the setting on, the start check has already emitted finished once, so the menu
        // check must bring the count above 1; with it off, above 0.
        QVERIFY(done.count() > (on ? 1 : 0) || done.wait(30000));
        QCOMPARE(server.Requests(), on ? 2 : 1);
        // CheckUpdates is put back to true for the tests that follow in this case.
        TIniFile(m_folders->Config()).WriteBool(QStringLiteral("AUTO"), QStringLiteral("CheckUpdates"), true);
    }

    void silentWithoutServer()
    {
        // A port bound by the system and released when the block ends is very likely closed
        // afterwards, so the check's connection is refused.
        quint16 port;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        const TSeenBox seen = RunCheck(QUrl(QStringLiteral("http://127.0.0.1:%1/orvane.txt").arg(port)));
        // A refused connection shows no box at all.
        QVERIFY(!seen.shown);
    }
};

QTEST_MAIN(TestUpdateCheck)
#include "test_update_check.moc"
