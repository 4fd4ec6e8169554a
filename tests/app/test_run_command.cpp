// The run command through the window: the query dialog's answers, a run with its progress,
// the Cancel buttons, a close during a run and a second run refused.

#include "BookInfoPanel.h"
#include "BookInfoView.h"
#include "ElidedLabel.h"
#include "GuiTestFolders.h"
#include "ModalAnswer.h"
#include "config/IniFile.h"
#include "frm_Main.h"
#include "frm_Progress.h"
#include "frm_Qwery.h"
#include "frm_Report.h"
#include "list/ListOrder.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QThread>
#include <QToolButton>
#include <QtTest>

namespace {

// moc reads raw string literals as code, so the book is written line by line.
const char kBook[] =
    "<?xml version='1.0' encoding='UTF-8'?>\n"
    "<FictionBook xmlns='http://www.gribuser.ru/xml/fictionbook/2.0' xmlns:l='http://www.w3.org/1999/xlink'>\n"
    "<description>\n"
    "<title-info>\n"
    "<genre>prose_contemporary</genre>\n"
    "<author><first-name>Антон</first-name><last-name>Чехов</last-name></author>\n"
    "<book-title>%1</book-title>\n"
    "<lang>ru</lang>\n"
    "</title-info>\n"
    "<document-info>\n"
    "<author><nickname>maker</nickname></author>\n"
    "<date value='2024-05-01'>1 мая 2024</date>\n"
    "<id>%1</id>\n"
    "<version>1.0</version>\n"
    "</document-info>\n"
    "</description>\n"
    "<body><section><p>Текст.</p></section></body>\n"
    "</FictionBook>\n";

// Both %1 markers in kBook, the title and the document id, take the same text. Each title
// therefore also gives a distinct id.
QByteArray ValidBook(const QString &title) { return QString::fromUtf8(kBook).arg(title).toUtf8(); }

}  // namespace

class TestRunCommand : public QObject {
    Q_OBJECT
    QScopedPointer<TGuiTestFolders> m_folders;
    // Collects the text of every error box. cleanup fails any test that leaves a text behind, so a
    // test that expects a box must Clear it.
    QScopedPointer<TErrorBoxWatch> m_errors;
    QString m_books, m_end;

    // Three ticked loose books in the list; the settings move them to m_end under their names.
    void Fill(TorvMain &w, int count = 3)
    {
        // All rows are handed to the model in one AppendEntries call, after every file has been
        // written.
        QList<TListEntry> rows;
        for (int i = 1; i <= count; ++i) {
            const QString name = QStringLiteral("book%1.fb2").arg(i);
            QFile f(m_books + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ValidBook(QStringLiteral("Книга %1").arg(i)));
            TListEntry e;
            e.FileName = name;
            e.FileDir = m_books;
            // The size is read while the file is still open after writing, so it is the size of
            // the bytes just written.
            e.FileSize = f.size();
            rows << e;
        }
        w.Model->AppendEntries(rows);
        // SelectAll ticks the rows here. Calling it again unticks them, as
        // nothingTickedIsSaidFirst relies on.
        w.SelectAll();
    }

    // Only files directly in m_end are listed, sorted by name. With Sort off, placed books land
    // there and not in a subfolder.
    QStringList Placed() const { return QDir(m_end).entryList(QDir::Files, QDir::Name); }

    // Starts the run command and answers its query with OK.
    static void RunWithOk(TorvMain &w)
    {
        // The answer is registered before the trigger because the query opens modally inside it.
        // The checks that follow each call expect the run to be over by the time trigger returns.
        AnswerNextModal([](QWidget *m) { m->findChild<QPushButton *>("btnOK")->click(); });
        w.mmRun->trigger();
    }

private slots:
    void initTestCase()
    {
        // The main window is never shown here, so the progress window is the last window and
        // hiding it would quit the application, and with it the event loop of any box that follows.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        m_folders.reset(new TGuiTestFolders);
        m_books = m_folders->Path("books/");
        m_end = m_folders->Path("end/");
        QVERIFY(QDir().mkpath(m_books));
        // Each test starts from a fresh config, and UpdateSetting reloads it into AppSettings. The
        // bad-files folder is named but not made; tests that need it make it themselves.
        const TIniFile ini(m_folders->Config());
        ini.WriteString("AUTO", "EndDir", m_end);
        ini.WriteString("AUTO", "BadDir", m_folders->Path("bad/"));
        UpdateSetting();
        m_errors.reset(new TErrorBoxWatch);
    }

    void cleanup()
    {
        if (m_errors)
            QCOMPARE(m_errors->Texts(), QStringList());
        m_errors.reset();
    }

    void okStoresTheSwitchesAndRuns()
    {
        TorvMain w;
        Fill(w, 1);
        AnswerNextModal([](QWidget *m) {
            auto *q = qobject_cast<TfrmQwery *>(m);
            QVERIFY(q);
            // A fresh config starts with both switches on.
            QVERIFY(q->chkRename->isChecked() && q->chkSort->isChecked());  // the defaults
            q->chkRename->setChecked(false);
            q->chkSort->setChecked(false);
            q->btnOK->click();
        });
        w.mmRun->trigger();
        const TIniFile ini(m_folders->Config());
        QCOMPARE(ini.ReadString("AUTO", "Rename", "?"), QStringLiteral("0"));
        QCOMPARE(ini.ReadString("AUTO", "Sort", "?"), QStringLiteral("0"));
        // Valid is stored as "1" although the test never touched it: OK writes every switch, not
        // only the changed ones.
        QCOMPARE(ini.ReadString("AUTO", "Valid", "?"), QStringLiteral("1"));
        QVERIFY(!AppSettings.Sort);
        QCOMPARE(Placed(), QStringList{"book1.fb2"});
        QVERIFY(!QFile::exists(m_books + "book1.fb2"));
        // After the run the current-file label still points at the book's path before the move.
        QCOMPARE(w.lblCurrentFile->toolTip(), m_books + "book1.fb2");
        // Once the run is over, the title loses its percentage.
        QCOMPARE(w.windowTitle(), QStringLiteral("Orvane"));
        QVERIFY(w.btnRun->isEnabled());
        QVERIFY(!w.findChild<TfrmProgress *>());
    }

    void otherAnswersStartNoRun_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Настроить") << "btnSets";
        QTest::newRow("Отмена") << "btnCancel";
    }

    void otherAnswersStartNoRun()
    {
        QFETCH(QString, button);
        TorvMain w;
        Fill(w, 1);
        AnswerNextModal([&](QWidget *m) {
            auto *q = qobject_cast<TfrmQwery *>(m);
            QVERIFY(q);
            q->chkPack->setChecked(true);
            // "Настроить" leads on to the settings; answer whatever comes next.
            if (button == QLatin1String("btnSets"))
                AnswerNextModal([q](QWidget *next) {
                    if (next != q)
                        next->close();
                });
            q->findChild<QPushButton *>(button)->click();
        });
        w.mmRun->trigger();
        // Archive missing from the config shows that neither answer stored the ticked pack switch.
        QVERIFY(TIniFile(m_folders->Config()).ReadString("AUTO", "Archive", "absent") == "absent");
        QVERIFY(Placed().isEmpty());
        QVERIFY(QFile::exists(m_books + "book1.fb2"));
    }

    // F5 with no row ticked says so before it asks anything; the box's "Настроить" still opens
    // the question, for the switches and the settings, and its OK then starts no run.
    void nothingTickedIsSaidFirst_data()
    {
        QTest::addColumn<bool>("toQuery");
        QTest::newRow("OK") << false;
        QTest::newRow("Настроить") << true;
    }
    void nothingTickedIsSaidFirst()
    {
        QFETCH(bool, toQuery);
        TorvMain w;
        Fill(w, 1);
        // Fill already ticked the single row, so this second SelectAll unticks it and leaves
        // nothing ticked.
        w.SelectAll();
        QCOMPARE(w.CheckCount(), 0);
        QStringList shown;
        AnswerNextModal([&](QWidget *first) {
            shown << first->objectName();
            auto *box = qobject_cast<QMessageBox *>(first);
            QVERIFY(box);
            QVERIFY(box->text().startsWith(QStringLiteral("Не отмечено ни одной книги.")));
            if (!toQuery) {
                box->button(QMessageBox::Ok)->click();
                return;
            }
            // Registered before the box's button is clicked, because the query opens modally from
            // inside that click.
            AnswerNextModal([&](QWidget *next) {
                shown << next->objectName();
                auto *q = qobject_cast<TfrmQwery *>(next);
                QVERIFY(q);
                q->chkPack->setChecked(true);
                q->btnOK->click();
            });
            first->findChild<QPushButton *>(QStringLiteral("btnSets"))->click();
        });
        w.mmRun->trigger();
        QCOMPARE(shown, (toQuery ? QStringList{"NothingTickedBox", "frmQwery"} : QStringList{"NothingTickedBox"}));
        // The query's switches are written when it is reached through the box, yet no run follows:
        // m_end stays empty and no report appears.
        QCOMPARE(TIniFile(m_folders->Config()).ReadString("AUTO", "Archive", "absent"),
                 QString::fromLatin1(toQuery ? "1" : "absent"));
        QVERIFY(Placed().isEmpty());
        QVERIFY(!w.findChild<TfrmReport *>());
    }

    // The buttons of the question stand apart as the style sets buttons apart.
    void queryButtonsDoNotTouch()
    {
        TorvMain w;
        TfrmQwery q(&w);
        q.show();
        QVERIFY(QTest::qWaitForWindowExposed(&q));
        QList<QPushButton *> buttons{q.btnOK, q.btnSets, q.btnPreview, q.btnCancel};
        for (int i = 1; i < buttons.size(); ++i) {
            // QRect::right() is left + width - 1, so the extra - 1 makes two touching buttons give
            // a gap of 0. The test asks for at least 4 pixels.
            const int gap = buttons[i]->geometry().left() - buttons[i - 1]->geometry().right() - 1;
            QVERIFY2(gap >= 4,
                     qPrintable(QStringLiteral("%1 to %2: %3 pixels")
                                    .arg(buttons[i - 1]->objectName(), buttons[i]->objectName())
                                    .arg(gap)));
        }
        q.close();
    }

    void progressGoesByTickedRowsAndEndsClean()
    {
        // With Rename and Sort off, each book keeps its name and lands directly in m_end, where
        // Placed() sees it.
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Rename", false);
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Sort", false);
        TorvMain w;
        Fill(w, 4);
        // With row 1 unticked, three rows remain. Each row is then a third of the bar, which gives
        // 0, 33, 66 and 100.
        w.Model->setData(w.Model->index(1, 0), int(Qt::Unchecked), Qt::CheckStateRole);
        QStringList titles;
        QList<int> bars;
        bool disabledDuringRun = true;
        // Bar values and button states are sampled only while the progress window is visible. The
        // final bare "Orvane" title comes after it has gone, so bars gets one entry fewer than
        // titles.
        connect(&w, &QWidget::windowTitleChanged, &w, [&](const QString &t) {
            titles << t;
            if (auto *p = w.findChild<TfrmProgress *>(); p && p->isVisible()) {
                bars << p->Progress->value();
                disabledDuringRun = disabledDuringRun && !w.btnRun->isEnabled() && !w.btnHelp->isEnabled()
                    && w.btnCancel->isEnabled() && !w.mmOpen->isEnabled();
            }
        });
        RunWithOk(w);
        QCOMPARE(titles, (QStringList{"0% - Orvane", "33% - Orvane", "66% - Orvane", "100% - Orvane", "Orvane"}));
        QCOMPARE(bars, (QList<int>{0, 33, 66, 100}));
        QVERIFY(disabledDuringRun);
        QCOMPARE(Placed(), (QStringList{"book1.fb2", "book3.fb2", "book4.fb2"}));
        QVERIFY(QFile::exists(m_books + "book2.fb2"));
        QVERIFY(w.btnRun->isEnabled());
    }

    void cancelStopsAtTheNextRow_data()
    {
        QTest::addColumn<bool>("fromProgressWindow");
        QTest::newRow("progress window's Отмена") << true;
        QTest::newRow("tool bar's stop button") << false;
    }

    void cancelStopsAtTheNextRow()
    {
        QFETCH(bool, fromProgressWindow);
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Rename", false);
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Sort", false);
        TorvMain w;
        Fill(w, 3);
        // The connection is kept so it can be removed before the second run. At 33% exactly one of
        // the three books is done.
        const auto click = connect(&w, &QWidget::windowTitleChanged, &w, [&](const QString &t) {
            if (t != QStringLiteral("33% - Orvane"))
                return;
            if (fromProgressWindow)
                w.findChild<TfrmProgress *>()->btnCancel->click();
            else
                w.btnCancel->click();
        });
        RunWithOk(w);
        // The click at 33% stops the run before book2: book1 alone has moved.
        QCOMPARE(Placed(), QStringList{"book1.fb2"});
        QVERIFY(QFile::exists(m_books + "book2.fb2") && QFile::exists(m_books + "book3.fb2"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Orvane"));
        QVERIFY(w.btnRun->isEnabled());

        // The next run is not affected by the earlier click.
        disconnect(click);
        // Row 0 is kept out of the second run. book2 and book3, still ticked after the cancel,
        // make up that run, and m_end ends up with all three books.
        w.Model->setData(w.Model->index(0, 0), int(Qt::Unchecked), Qt::CheckStateRole);
        RunWithOk(w);
        QCOMPARE(Placed(), (QStringList{"book1.fb2", "book2.fb2", "book3.fb2"}));
    }

    // The run goes on a thread of its own, and the list is the run's until it ends: what the user
    // tries after the first of four ticked books changes neither the list nor what the run does,
    // and the view hears only of the outcomes, in the way the model promised.
    void listCannotBeChangedDuringARun_data()
    {
        // Every change is expected to leave the run exactly as it was, so all four books are
        // placed in every case.
        const QStringList all{"book1.fb2", "book2.fb2", "book3.fb2", "book4.fb2"};
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("placed");
        QTest::newRow("a later row unticked") << "untick" << all;
        QTest::newRow("sorted backwards") << "sort" << all;
        QTest::newRow("sorted back again") << "sort twice" << all;
        QTest::newRow("every row unticked") << "untick all" << all;
        QTest::newRow("cleared") << "clear" << all;
        QTest::newRow("every row deleted") << "delete" << all;
        QTest::newRow("space on every row") << "space" << all;
    }

    void listCannotBeChangedDuringARun()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, placed);
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Rename", false);
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Sort", false);
        TorvMain w;
        // The tester checks, as the model emits them, that its signals and data stay consistent,
        // and it reports through QtTest. A model change the view was not told about fails the
        // test.
        QAbstractItemModelTester tester(w.Model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Fill(w, 4);
        // Row 2 is selected and is also the row whose flags and tick are checked below.
        w.VST->selectRow(2);
        bool changed = false;
        QStringList order;
        connect(&w, &QWidget::windowTitleChanged, &w, [&](const QString &t) {
            // Delete waits for the second book, so that one row lies behind the run.
            const QString at =
                change == QLatin1String("delete") ? QStringLiteral("50% - Orvane") : QStringLiteral("25% - Orvane");
            // changed limits the attempt to one title change, so the later percentages do not
            // repeat it.
            if (changed || t != at)
                return;
            changed = true;
            // The rows are worked on elsewhere while this thread answers the user.
            QVERIFY(w.RunThread() && w.RunThread() != QThread::currentThread());
            // Each of these actions must be disabled and carry the same tooltip while the run
            // goes.
            for (QAction *a : {w.mmOpen, w.mmOpenDir, w.mmOpenTree, w.mmSelect, w.mmSetting, w.pmDelete})
                QVERIFY2(!a->isEnabled() && a->toolTip() == QStringLiteral("Недоступно, пока идёт обработка"),
                         qPrintable(a->objectName()));
            QCOMPARE(w.btnUpdate->toolTip(), QStringLiteral("Недоступно, пока идёт обработка"));
            // During the run the row has lost its checkable flag, so a click on the tick box has
            // nothing to change.
            QVERIFY(!(w.Model->flags(w.Model->index(2, 0)) & Qt::ItemIsUserCheckable));
            QVERIFY(w.btnCancel->isEnabled());
            if (change == QLatin1String("untick"))
                w.Model->setData(w.Model->index(2, 0), int(Qt::Unchecked), Qt::CheckStateRole);
            else if (change == QLatin1String("sort"))
                w.VSTHeaderClick(lcFileName);
            else if (change == QLatin1String("sort twice")) {
                w.VSTHeaderClick(lcFileName);
                w.VSTHeaderClick(lcFileName);
            } else if (change == QLatin1String("untick all"))
                w.VSTHeaderClick(lcCheck);
            else if (change == QLatin1String("clear"))
                w.ClearList();
            else if (change == QLatin1String("delete")) {
                w.VST->selectAll();
                QTest::keyClick(w.VST, Qt::Key_Delete);
            } else if (change == QLatin1String("space")) {
                w.VST->selectAll();
                QTest::keyClick(w.VST, Qt::Key_Space);
            }
            // The order is read right after the attempt. It must still be book1 to book4, with
            // four rows.
            for (int r = 0; r < w.Model->rowCount(); ++r)
                order << w.Model->Entry(r).FileName;
        });
        RunWithOk(w);
        QVERIFY(changed);
        QCOMPARE(order, (QStringList{"book1.fb2", "book2.fb2", "book3.fb2", "book4.fb2"}));
        QCOMPARE(w.Model->rowCount(), 4);
        QCOMPARE(Placed(), placed);
        QCOMPARE(w.windowTitle(), QStringLiteral("Orvane"));
        // The run thread is gone once the run has ended.
        QVERIFY(!w.RunThread());
        // Given back once the run has ended.
        QVERIFY(w.mmOpen->isEnabled() && w.pmDelete->isEnabled());
        QCOMPARE(w.btnUpdate->toolTip(), QStringLiteral("Очистить список файлов"));
        QVERIFY(w.Model->flags(w.Model->index(2, 0)) & Qt::ItemIsUserCheckable);
        // After the run, every handled row is unticked, so ticking row 2 alone gives a count of 1.
        w.Model->setData(w.Model->index(2, 0), int(Qt::Checked), Qt::CheckStateRole);
        QCOMPARE(w.CheckCount(), 1);
    }

    // After a run each row it handled tells what became of it in its tooltip; a row it did not
    // reach tells nothing more than where the book is.
    void rowTooltipsTellTheOutcome()
    {
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Rename", false);
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Sort", false);
        // The bad-files folder is made so the invalid book has somewhere to be moved to.
        QVERIFY(QDir().mkpath(m_folders->Path("bad/")));
        TorvMain w;
        Fill(w, 1);
        QFile bad(m_books + "bad.fb2");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // A FictionBook with no content at all cannot pass validation.
        bad.write("<?xml version='1.0'?><FictionBook xmlns='http://www.gribuser.ru/xml/fictionbook/2.0'/>");
        bad.close();
        TListEntry e;
        e.FileName = "bad.fb2";
        e.FileDir = m_books;
        // No file is written for this row, and its FileSize is left as default, so its tooltip
        // says "0 байт". It is never ticked, so the run does not reach it.
        TListEntry skipped = e;
        skipped.FileName = "skipped.fb2";
        w.Model->AppendEntries({e, skipped});
        // The rows are book1, bad and skipped. book1 is ticked by Fill, and bad is ticked here.
        w.Model->setData(w.Model->index(1, 0), int(Qt::Checked), Qt::CheckStateRole);
        const auto tip = [&](int row, int column) {
            return w.Model->index(row, column).data(Qt::ToolTipRole).toString();
        };
        // The size text is taken from the tooltip itself, so only its form is checked: the path,
        // then "Размер: ".
        QCOMPARE(tip(0, 1), m_books + "book1.fb2\nРазмер: " + tip(0, 1).section("Размер: ", 1));
        QStringList boxes;
        // Any box is recorded and accepted, so a box cannot hang the run. The list must stay
        // empty.
        TShowWatch watch([&](QWidget *shown) {
            if (auto *box = qobject_cast<QMessageBox *>(shown)) {
                boxes << box->text();
                QTimer::singleShot(0, box, &QMessageBox::accept);
            }
        });
        RunWithOk(w);
        QCOMPARE(boxes.join("|"), QString());
        QCOMPARE(Placed(), QStringList{"book1.fb2"});
        QVERIFY2(tip(0, 1).endsWith("\nРазмещена: " + m_end + "book1.fb2"), qPrintable(tip(0, 1)));
        QVERIFY2(tip(1, 2).contains("\nНе прошла проверку:\nКод ошибки "), qPrintable(tip(1, 2)));
        QCOMPARE(tip(2, 1), m_books + "skipped.fb2\nРазмер: 0 байт");
    }

    // A row the run has done follows its book at once: a click on it while the run goes shows
    // the book at its new place, and what a box would say goes into the panel, so no box waits
    // on the user while the run works on.
    void doneRowDuringARunShowsItsNewPlace_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::newRow("placed") << true;
        QTest::newRow("invalid, in the bad-files folder") << false;
    }
    void doneRowDuringARunShowsItsNewPlace()
    {
        QFETCH(bool, valid);
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Rename", false);
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Sort", false);
        TIniFile(m_folders->Config()).WriteBool("AUTO", "ChangeInfo", true);
        UpdateSetting();
        const QString bad = m_folders->Path("bad/");
        QVERIFY(QDir().mkpath(bad));
        TorvMain w;
        // The window is shown so visualRect gives a real cell and the mouse click lands on it.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.InfoPanel->SetSettleTime(0);
        Fill(w, 4);
        if (!valid) {
            QFile f(m_books + "book1.fb2");
            // book1 is overwritten with an empty FictionBook, so row 0 fails validation and goes
            // to the bad-files folder.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("<?xml version='1.0'?><FictionBook xmlns='http://www.gribuser.ru/xml/fictionbook/2.0'/>");
        }
        QStringList boxes;
        TShowWatch watch([&](QWidget *shown) {
            if (auto *box = qobject_cast<QMessageBox *>(shown)) {
                boxes << box->text();
                QTimer::singleShot(0, box, &QMessageBox::accept);
            }
        });
        bool clicked = false;
        QString place, page;
        connect(&w, &QWidget::windowTitleChanged, &w, [&](const QString &t) {
            // At 50%, two of the four books are done, row 0 among them.
            if (clicked || t != QStringLiteral("50% - Orvane"))
                return;
            clicked = true;
            place = w.Model->Entry(0).FileDir;
            // The spy is made before the click so Done cannot be missed. The wait allows up to 10
            // seconds.
            QSignalSpy done(w.InfoPanel, &TBookInfoPanel::Done);
            const QRect cell = w.VST->visualRect(w.Model->index(0, 1));
            QTest::mouseClick(w.VST->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            QVERIFY(done.wait(10000));
            page = w.wb->toPlainText();
        });
        RunWithOk(w);
        QVERIFY(clicked);
        QCOMPARE(boxes, QStringList());
        // The status pane is the run's while it goes: the page shows which file was read.
        QVERIFY2(place.startsWith(valid ? m_end : bad), qPrintable(place));
        QVERIFY2(!page.contains(QStringLiteral("Не удалось открыть")), qPrintable(page));
        if (valid)
            QVERIFY2(page.contains(QStringLiteral("Книга 1")), qPrintable(page));
        else
            QVERIFY2(page.startsWith(QStringLiteral("Код ошибки")), qPrintable(page));
        // The invalid book1 goes to the bad-files folder, so only three books reach m_end.
        QCOMPARE(Placed().size(), valid ? 4 : 3);
        w.close();
    }

    // Two books that come to the same name: the second stays where it was, and the report that
    // comes once the run is over and the tool bar is back says so and why.
    void booksNotPlacedAreReportedAfterTheRun()
    {
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Sort", false);
        TorvMain w;
        QList<TListEntry> rows;
        // Both books share a title. With Rename left on and Sort off, they come to the same target
        // name and the second cannot be moved.
        for (const QString name : {"one.fb2", "two.fb2"}) {
            QFile f(m_books + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ValidBook(QStringLiteral("Одна и та же")));
            TListEntry e;
            e.FileName = name;
            e.FileDir = m_books;
            rows << e;
        }
        w.Model->AppendEntries(rows);
        w.SelectAll();
        QStringList boxes;
        bool toolBarBack = false;
        TShowWatch watch([&](QWidget *shown) {
            if (auto *box = qobject_cast<QMessageBox *>(shown)) {
                boxes << box->text();
                QTimer::singleShot(0, box, &QMessageBox::accept);
            }
            // The tool bar state is taken when the report shows, to prove the run had fully ended
            // by then.
            if (qobject_cast<TfrmReport *>(shown))
                toolBarBack = w.btnRun->isEnabled() && !w.findChild<TfrmProgress *>();
        });
        RunWithOk(w);
        QCOMPARE(boxes, QStringList());
        auto *report = w.findChild<TfrmReport *>();
        QVERIFY(report && report->isVisible());
        QVERIFY(toolBarBack);
        QVERIFY2(report->lblSummary->text().endsWith(
                     "Размещено: 1, не прошли проверку: 0, не размещено: 1, ошибок: 0, не обработано: 0."),
                 qPrintable(report->lblSummary->text()));
        const QAbstractItemModel *shown = report->lvReport->model();
        QCOMPARE(shown->index(1, 1).data().toString(), QStringLiteral("Не размещена"));
        QVERIFY2(shown->index(1, 2).data().toString().startsWith(QStringLiteral("Файл не перемещён в \"") + m_end),
                 qPrintable(shown->index(1, 2).data().toString()));
        QCOMPARE(Placed().size(), 1);
        // two.fb2 stays in the books folder.
        QCOMPARE(QDir(m_books).entryList(QDir::Files).size(), 1);
    }

    // After a run its rows are unticked, show their outcome and point at the books' new place;
    // F5 then says that nothing is ticked, and a second run over the rows ticked again finds the
    // books placed, not left where they were.
    void rowsAfterARunAndASecondRun()
    {
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Rename", false);
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Sort", false);
        TorvMain w;
        Fill(w, 2);
        // The file icon before the run, for comparison with the outcome icon afterwards.
        const QVariant fileIcon = w.Model->index(0, 1).data(Qt::DecorationRole);
        QStringList boxes;
        TShowWatch watch([&](QWidget *shown) {
            if (auto *box = qobject_cast<QMessageBox *>(shown)) {
                boxes << box->text();
                QTimer::singleShot(0, box, &QMessageBox::accept);
            }
        });
        RunWithOk(w);
        QCOMPARE(Placed(), (QStringList{"book1.fb2", "book2.fb2"}));
        QCOMPARE(w.CheckCount(), 0);
        // The header's tick box follows the rows: with none ticked, it reads Unchecked.
        QCOMPARE(Qt::CheckState(w.Model->headerData(0, Qt::Horizontal, Qt::CheckStateRole).toInt()), Qt::Unchecked);
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(w.Model->Entry(r).FileDir, m_end);
            QVERIFY(w.Model->index(r, 1).data(Qt::DecorationRole) != fileIcon);
            QVERIFY(w.Model->index(r, 1).data(Qt::ToolTipRole).toString().startsWith(m_end));
        }
        QCOMPARE(boxes, QStringList());

        // The watch accepts the nothing-ticked box, so this call returns without a query.
        w.mmRun->trigger();  // nothing ticked: no question comes
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith(QStringLiteral("Не отмечено ни одной книги.")), qPrintable(boxes[0]));
        boxes.clear();

        // The rows now point into m_end, so this second run finds the books there, places them
        // again and reports 2 placed.
        w.SelectAll();
        RunWithOk(w);
        QCOMPARE(boxes, QStringList());
        auto *report = w.findChild<TfrmReport *>();
        QVERIFY(report);
        QVERIFY2(report->lblSummary->text().endsWith(
                     "Размещено: 2, не прошли проверку: 0, не размещено: 0, ошибок: 0, не обработано: 0."),
                 qPrintable(report->lblSummary->text()));
        QCOMPARE(Placed(), (QStringList{"book1.fb2", "book2.fb2"}));
    }

    // A cancelled run ends with its report too, the rows it did not reach still ticked.
    void cancelledRunIsReported()
    {
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Rename", false);
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Sort", false);
        TorvMain w;
        Fill(w, 3);
        connect(&w, &QWidget::windowTitleChanged, &w, [&](const QString &t) {
            if (t == QStringLiteral("33% - Orvane"))
                w.btnCancel->click();
        });
        RunWithOk(w);
        auto *report = w.findChild<TfrmReport *>();
        QVERIFY(report && report->isVisible());
        QVERIFY2(report->lblSummary->text().startsWith(QStringLiteral("Обработка прервана.\nРазмещено: 1, ")),
                 qPrintable(report->lblSummary->text()));
        // The report lists all three ticked rows, the two not reached included.
        QCOMPARE(report->ShownRows(), 3);
        QCOMPARE(w.CheckCount(), 2);
        QCOMPARE(w.Model->CheckState(0), Qt::Unchecked);
        QCOMPARE(w.Model->Entry(0).FileDir, m_end);
        // A row the cancelled run did not reach is marked NotReached in the list.
        QCOMPARE(w.Model->List().At(1).Outcome, TRowOutcome::NotReached);
    }

    void secondRunIsRefusedWhileOneGoes()
    {
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Rename", false);
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Sort", false);
        TorvMain w;
        Fill(w, 2);
        connect(&w, &QWidget::windowTitleChanged, &w, [&](const QString &t) {
            // A second trigger during the run shows an error box instead of the query. The text is
            // checked and cleared so cleanup passes.
            if (t == QStringLiteral("50% - Orvane"))
                w.mmRun->trigger();  // no query dialog: the error box says why
        });
        RunWithOk(w);
        QCOMPARE(m_errors->Texts(), QStringList{"Обработка уже выполняется."});
        m_errors->Clear();
        QCOMPARE(Placed(), (QStringList{"book1.fb2", "book2.fb2"}));
    }

    void closingDuringARunCancelsThenCloses()
    {
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Rename", false);
        TIniFile(m_folders->Config()).WriteBool("AUTO", "Sort", false);
        TorvMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Fill(w, 3);
        connect(&w, &QWidget::windowTitleChanged, &w, [&](const QString &t) {
            // The window is closed at 33%, while the run is still going.
            if (t == QStringLiteral("33% - Orvane"))
                w.close();
        });
        RunWithOk(w);
        // Right after trigger the window is still visible. It hides later, once the cancelled run
        // has cleaned up.
        QVERIFY(w.isVisible());  // still in the run's cleanup
        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(Placed(), QStringList{"book1.fb2"});
        QVERIFY(QFile::exists(m_folders->Config()));
        // The close writes the config, and WinState reads 1 rather than the -1 default. The
        // temporary folder is removed as well.
        QCOMPARE(TIniFile(m_folders->Config()).ReadInteger("FORM", "WinState", -1), 1);
        QVERIFY(!QFileInfo::exists(TempDir));
    }
};

QTEST_MAIN(TestRunCommand)
#include "test_run_command.moc"
