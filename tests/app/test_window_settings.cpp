// The window's own sections of config.ini: what a close writes and what the next start makes of
// it, and the scratch folder going with the close.

#include "GuiTestFolders.h"
#include "ModalAnswer.h"
#include "SizeSplitter.h"
#include "config/IniFile.h"
#include "frm_Main.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QTableView>
#include <QtTest>

namespace {

// A missing key reads as -12345, a value no test writes, so "not written" is told apart from 0 or
// any real width.
int Read(const QString &config, const char *section, const char *key)
{
    return TIniFile(config).ReadInteger(QString::fromLatin1(section), QString::fromLatin1(key), -12345);
}

}  // namespace

class TestWindowSettings : public QObject {
    Q_OBJECT
    QScopedPointer<TGuiTestFolders> m_folders;

private slots:
    // Fresh folders before every test, so each test starts without config.ini unless it writes one
    // itself.
    void init() { m_folders.reset(new TGuiTestFolders); }

    void firstStartWithoutConfig()
    {
        TorvMain w;
        QCOMPARE(w.size(), QSize(900, 700));
        QVERIFY(!w.isMaximized());
        // Default widths apply with no config: 24 for the first column and 80 for the size column.
        QCOMPARE(w.VST->columnWidth(0), 24);
        QCOMPARE(w.VST->columnWidth(2), 80);
        QVERIFY(QFileInfo(WorkDir + "bad").isDir());
        QVERIFY(QFileInfo(WorkDir + "end").isDir());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The panel width is checked only after the window is exposed, once layout has run.
        QCOMPARE(w.Splitter->PanelWidth(), 320);
        // Starting alone writes no config.ini; only a close does.
        QVERIFY(!QFile::exists(m_folders->Config()));
    }

    // At the start the size column is in sight at the window's size, and a stored width of the
    // name column stays unless the size column would then lie outside the list.
    void sizeColumnInSightAtStart_data()
    {
        QTest::addColumn<int>("stored");  // Column_2; 0: none stored
        QTest::addColumn<int>("kept");  // the name column's width after the start; 0: fitted
        // With nothing stored, the name column is fitted to 380 at the default window size.
        QTest::newRow("first start") << 0 << 380;
        QTest::newRow("stored narrow name column") << 200 << 200;
        // A width of 2000 would push the size column past the viewport, so the stored width is
        // dropped and only the edge check below applies.
        QTest::newRow("stored name column wider than the list") << 2000 << 0;
    }
    void sizeColumnInSightAtStart()
    {
        QFETCH(int, stored);
        QFETCH(int, kept);
        if (stored)
            TIniFile(m_folders->Config()).WriteInteger("USER", "Column_2", stored);
        TorvMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The test waits for the list's own layout pass, then drains pending events so column
        // positions are final before measuring.
        QTRY_VERIFY(w.VST->ColumnsLaidOut());
        QCoreApplication::processEvents();
        // The right edge of column 2 in viewport coordinates must not pass the viewport's width.
        const int right = w.VST->columnViewportPosition(2) + w.VST->columnWidth(2);
        QVERIFY2(right <= w.VST->viewport()->width(),
                 qPrintable(QStringLiteral("size column ends at %1 of %2").arg(right).arg(w.VST->viewport()->width())));
        if (kept)
            QCOMPARE(w.VST->columnWidth(1), kept);
    }

    void closeSavesAndNextStartRestores()
    {
        {
            TorvMain w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.resize(760, 520);
            w.Splitter->SetPanelWidth(250);
            w.VST->setColumnWidth(2, 95);
            // The resize and width changes settle first, because the name column may be refitted
            // after them and the value read must be the one a close writes.
            QCoreApplication::processEvents();
            const int nameWidth = w.VST->columnWidth(1);
            QVERIFY(w.close());
            const QString ini = m_folders->Config();
            // WinState 1 marks a normal window, whose Width and Height are written.
            QCOMPARE(Read(ini, "FORM", "WinState"), 1);
            QCOMPARE(Read(ini, "FORM", "Width"), 760);
            QCOMPARE(Read(ini, "FORM", "Height"), 520);
            QCOMPARE(Read(ini, "USER", "SplitterA"), 250);
            // Key numbers in USER run one above the view's column indexes: view column 2 is saved
            // as Column_3 and column 1 as Column_2.
            QCOMPARE(Read(ini, "USER", "Column_3"), 95);
            QCOMPARE(Read(ini, "USER", "Column_2"), nameWidth);
        }
        TorvMain again;
        // Size and column widths apply at construction; the splitter takes its width only after
        // showing.
        QCOMPARE(again.size(), QSize(760, 520));
        QCOMPARE(again.VST->columnWidth(2), 95);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.Splitter->PanelWidth(), 250);
    }

    void maximizedAndMinimizedKeepTheLastNormalSize_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("winState");  // -12345: not written
        // Maximized writes WinState 0, and minimized leaves the preset 7. In both cases the normal
        // size is not overwritten: Width keeps the preset 640, and Height, never preset, stays
        // absent.
        QTest::newRow("maximized") << int(Qt::WindowMaximized) << 0;
        QTest::newRow("minimized") << int(Qt::WindowMinimized) << 7;
    }

    void maximizedAndMinimizedKeepTheLastNormalSize()
    {
        QFETCH(int, state);
        QFETCH(int, winState);
        const QString ini = m_folders->Config();
        // The presets make it visible whether the close overwrote them.
        TIniFile(ini).WriteInteger("FORM", "WinState", 7);
        TIniFile(ini).WriteInteger("FORM", "Width", 640);
        TorvMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setWindowState(Qt::WindowStates(state));
        QVERIFY(w.close());
        QCOMPARE(Read(ini, "FORM", "WinState"), winState);
        QCOMPARE(Read(ini, "FORM", "Width"), 640);
        QCOMPARE(Read(ini, "FORM", "Height"), -12345);
        QCOMPARE(Read(ini, "USER", "Column_3"), 80);  // the other section is written all the same
    }

    void startStates_data()
    {
        QTest::addColumn<int>("winState");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QSize>("size");
        // 0 opens maximized, 1 uses the stored Width and Height, and any other value (5 here)
        // ignores them and gives 802x564.
        QTest::newRow("0 opens maximized") << 0 << true << QSize();
        QTest::newRow("1 opens at the stored size") << 1 << false << QSize(700, 450);
        QTest::newRow("other values keep the design's size") << 5 << false << QSize(802, 564);
    }

    void startStates()
    {
        QFETCH(int, winState);
        QFETCH(bool, maximized);
        QFETCH(QSize, size);
        const TIniFile ini(m_folders->Config());
        ini.WriteInteger("FORM", "WinState", winState);
        ini.WriteInteger("FORM", "Width", 700);
        ini.WriteInteger("FORM", "Height", 450);
        TorvMain w;
        QCOMPARE(w.isMaximized(), maximized);
        if (size.isValid())
            QCOMPARE(w.size(), size);
    }

    void closeRemovesTheScratchFolder()
    {
        // A nested file proves that the whole tree under TempDir is removed, not just an empty
        // folder.
        QVERIFY(QDir().mkpath(TempDir + "page/a"));
        QFile f(TempDir + "page/a/index.html");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        TorvMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // ExitApp both hides the window and deletes TempDir.
        w.ExitApp();
        QVERIFY(!w.isVisible());
        QVERIFY(!QFileInfo::exists(TempDir));
    }

    // config.ini that can be neither read nor written: the user hears that the defaults are in
    // force once the window is up, the error box at closing, and the window still closes.
    void unwritableConfigIsReportedAndTheWindowCloses()
    {
        QVERIFY(QDir().mkpath(m_folders->Config()));  // a folder in the file's place
        QVERIFY(QDir().mkpath(TempDir));
        QString warning;
        // The warning arrives from the event loop after the window is up, not from the
        // constructor, so QTRY_VERIFY below waits for it.
        AnswerNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            warning = box->text();
            box->accept();
        });
        TorvMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(!warning.isEmpty());
        // The warning must start with the Russian heading and name the config path.
        QVERIFY2(warning.startsWith(QStringLiteral("Настройки не прочитаны")) && warning.contains(m_folders->Config()),
                 qPrintable(warning));
        QString text;
        AnswerNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            text = box->text();
            box->accept();
        });
        // close still succeeds after the write error box is accepted, and TempDir goes with it.
        QVERIFY(w.close());
        QCOMPARE(text, "Unable to write to " + m_folders->Config() + ".");
        QVERIFY(!QFileInfo::exists(TempDir));
    }
};

QTEST_MAIN(TestWindowSettings)
#include "test_window_settings.moc"
