/*
 * Drives the main window TorvMain and its dialogs through Qt Test. It checks captions, tool-button
 * order and icons, menus with their shortcuts, the splitter panel's folding, error-box text and
 * the Russian text of Qt's own dialogs. Each slot builds its own TorvMain, so no window state
 * passes between tests; only the icon theme and the TGuiTestFolders set up in initTestCase are
 * shared. Data-driven tests pair a _data slot, which declares columns and rows, with the slot of
 * the same name, which fetches one row per run. Modal dialogs are answered by a callback given to
 * AnswerNextModal before the call that opens them.
 */
#include "About.h"
#include "AppErrors.h"
#include "BookInfoView.h"
#include "GuiTestFolders.h"
#include "Icons.h"
#include "ModalAnswer.h"
#include "QtRussian.h"
#include "SizeSplitter.h"
#include "frm_Main.h"
#include "frm_Progress.h"
#include "frm_Qwery.h"
#include "globals/Errors.h"

#include "config/IniFile.h"
#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

// m_folders lives for the whole run, and openDialogsSpeakRussian writes both into its paths and
// into its config file.
class TestMainWindow : public QObject {
    Q_OBJECT
    QScopedPointer<TGuiTestFolders> m_folders;

private slots:
    void initTestCase()
    {
        SetUpIconTheme();  // as the program does
        // Created once, before any slot, so every test uses the same folder and config paths.
        m_folders.reset(new TGuiTestFolders);
    }

    void opensWithTitle()
    {
        TorvMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Orvane"));
        w.close();
    }

    void toolButtonsInOrderWithHints()
    {
        TorvMain w;
        QStringList hints;
        // Only actions shown as a QToolButton are counted, so separators and other widgets on the
        // bar stay out of the list. The hints are compared in the bar's own order.
        for (QAction *a : w.pnToolBar->actions())
            if (auto *b = qobject_cast<QToolButton *>(w.pnToolBar->widgetForAction(a)))
                hints << b->toolTip();
        QCOMPARE(hints,
                 (QStringList{"Открыть папку", "Запустить обработку", "Информация о книге", "Очистить список файлов",
                              "Настройки", "Остановка обработки", "Справка"}));
        // Every button must have an icon and a fixed 36 by 36 size. The object name in the failure
        // message says which button failed.
        for (QToolButton *b : {w.btnOpenDir, w.btnRun, w.btnInfo, w.btnUpdate, w.btnSetting, w.btnCancel, w.btnHelp}) {
            QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
            QCOMPARE(b->size(), QSize(36, 36));
        }
    }

    // A button disabled during a run must look it, also when the theme's picture is grey to
    // begin with: its disabled picture has to be clearly fainter, not only greyed.
    void disabledToolButtonsLookFaded()
    {
        // Sums the alpha of every pixel, so a fully opaque 32 by 32 picture gives 1024 × 255 =
        // 261120. Converting to ARGB32 first makes qAlpha meaningful whatever the source format
        // is.
        const auto opacity = [](const QPixmap &pixmap) {
            const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            qint64 sum = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    sum += qAlpha(image.pixel(x, y));
            return sum;
        };
        TorvMain w;
        // Buttons(false) puts the window into its running state. btnCancel is left out of the loop
        // because it stays enabled in that state.
        w.Buttons(false);
        for (QToolButton *b : {w.btnOpenDir, w.btnRun, w.btnInfo, w.btnUpdate, w.btnSetting, w.btnHelp}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            const qint64 normal = opacity(b->icon().pixmap(32, 32, QIcon::Normal));
            const qint64 disabled = opacity(b->icon().pixmap(32, 32, QIcon::Disabled));
            QVERIFY2(normal > 0, qPrintable(b->objectName()));
            // The disabled picture must keep less than half the normal coverage. With normal =
            // 261120, disabled may be at most 130559.
            QVERIFY2(disabled * 2 < normal, qPrintable(b->objectName()));
        }
    }

    // An enabled tool button must not look disabled: its picture has colour or dark lines, also
    // where the desktop's theme draws that command in pale grey; its disabled picture does not.
    void toolButtonsLookEnabledWhenEnabled_data()
    {
        QTest::addColumn<QString>("button");
        // One row per tool button, named after its object name, so a failing row tells which
        // button it was.
        for (const char *name : {"btnOpenDir", "btnRun", "btnInfo", "btnUpdate", "btnSetting", "btnCancel", "btnHelp"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void toolButtonsLookEnabledWhenEnabled()
    {
        QFETCH(QString, button);
        TorvMain w;
        // The lookup goes by object name, so a renamed button fails at the QVERIFY below instead
        // of being dereferenced as null.
        auto *b = w.findChild<QToolButton *>(button);
        QVERIFY(b);
        // The same check must reject the normal picture and accept the disabled one, which covers
        // both sides of the contrast.
        QVERIFY(!LooksGreyedOut(b->icon().pixmap(32, 32, QIcon::Normal).toImage()));
        QVERIFY(LooksGreyedOut(b->icon().pixmap(32, 32, QIcon::Disabled).toImage()));
    }

    // The query, the About box and the progress window open over the middle of the main window.
    void dialogsOpenCentredOnTheWindow_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("query") << "query";
        QTest::newRow("about") << "about";
        QTest::newRow("progress") << "progress";
    }

    void dialogsOpenCentredOnTheWindow()
    {
        QFETCH(QString, dialog);
        TorvMain w;
        // A fixed size and position give each dialog a known centre to be measured against.
        w.resize(900, 700);
        w.move(40, 30);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Declared after w, so the dialog is deleted before its parent window goes out of scope.
        QScopedPointer<QWidget> d;
        if (dialog == "query")
            d.reset(new TfrmQwery(&w));
        else if (dialog == "about")
            d.reset(new TfrmAbout(&w, QStringLiteral("1.2.3.4")));
        else
            d.reset(new TfrmProgress(&w));
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.data()));
        // Compares the centres of the frame geometries, window decorations included. A Manhattan
        // tolerance of 2 allows for rounding: an offset of (1,1) passes, (2,1) fails.
        const QPoint offset = d->frameGeometry().center() - w.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
    }

    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");  // caption, or caption TAB shortcut
        // The row name is only a label; the first value is the object name that findChild looks
        // up.
        QTest::newRow("Файл") << "mmFile"
                              << QStringList{"Открыть\tCtrl+O", "Открыть папку\tCtrl+D",
                                             "Открыть папку с подпапками\tCtrl+Shift+D", "-", "Выход\tAlt+F4"};
        QTest::newRow("Инструменты") << "mmTools"
                                     << QStringList{"Обработать\tF5",
                                                    "Предпросмотр\tShift+F5",
                                                    "Отменить последнюю обработку",
                                                    "-",
                                                    "Информация о книге\tCtrl+I",
                                                    "Выбрать всё/отменить выбор\tCtrl+A",
                                                    "Оставить только новейшие копии",
                                                    "Настройки"};
        QTest::newRow("?") << "mmResume" << QStringList{"Справка\tF1", "Проверить обновления", "О программе"};
        QTest::newRow("context menu") << "pmVST"
                                      << QStringList{"Информация о книге\tCtrl+I",
                                                     "Выбрать всё/оменить выбор\tCtrl+A",
                                                     "Удалить из списка\tDel",
                                                     "Обработать\tF5",
                                                     "Предпросмотр\tShift+F5",
                                                     "Настройки",
                                                     "-",
                                                     "Выход\tAlt+F4"};
    }

    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        TorvMain w;
        auto *m = w.findChild<QMenu *>(menu);
        QVERIFY(m);
        QStringList got;
        for (QAction *a : m->actions()) {
            if (a->isSeparator()) {
                got << "-";
                continue;
            }
            // PortableText gives the same shortcut spelling on every platform, so rows can say
            // Ctrl+O literally.
            const QString key = a->shortcut().toString(QKeySequence::PortableText);
            // An action without a shortcut adds just its caption, matching rows that have no tab.
            got << (key.isEmpty() ? a->text() : a->text() + '\t' + key);
        }
        QCOMPARE(got, items);
    }

    void menuBarCaptions()
    {
        TorvMain w;
        QStringList captions;
        for (QAction *a : w.menuBar()->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"Файл", "Инструменты", "?"}));
    }

    void statusBarAndPanel()
    {
        TorvMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.lblCount->text(), QStringLiteral("Файлов: "));
        // The count label has a fixed width of 129 pixels. The splitter handle is 7 pixels wide, a
        // figure the panel test below also relies on.
        QCOMPARE(w.lblCount->width(), 129);
        QVERIFY(w.wb->isVisible());
        QCOMPARE(w.Splitter->handleWidth(), 7);
        // The hot spot closes the panel and opens it again at the same width.
        const int width = w.Splitter->PanelWidth();
        QVERIFY(width > 0);
        // The first toggle must fold the panel to zero and the second must restore the width
        // measured before.
        w.Splitter->TogglePanel();
        QCOMPARE(w.Splitter->PanelWidth(), 0);
        w.Splitter->TogglePanel();
        QCOMPARE(w.Splitter->PanelWidth(), width);
    }

    // A small window keeps the list usable: the panel narrows, then folds away, and comes back
    // at the user's width when the window grows; the width kept in the settings stays the user's.
    void panelGivesWayInASmallWindow_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("panelShown");
        QTest::newRow("wide") << 1100 << true;
        QTest::newRow("panel narrowed") << 640 << true;
        QTest::newRow("panel folded") << 480 << false;
    }
    void panelGivesWayInASmallWindow()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, panelShown);
        TorvMain w;
        w.resize(1100, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The user's width is set while the window is still wide, so it is recorded as the wanted
        // width before any shrinking.
        w.Splitter->SetPanelWidth(320);
        w.resize(windowWidth, 480);
        // Geometry changes arrive through the event loop, so QTRY keeps polling until the layout
        // has settled.
        QTRY_COMPARE(w.Splitter->width() <= windowWidth, true);
        // The list, the first entry of sizes(), keeps at least kMinListWidth pixels, or the whole
        // splitter minus the 7-pixel handle when that is smaller. For example, a 480-wide splitter
        // needs at least 473 when the minimum is larger than that.
        QTRY_VERIFY(w.Splitter->sizes().constFirst() >= qMin(TSizeSplitter::kMinListWidth, w.Splitter->width() - 7));
        QCOMPARE(w.Splitter->PanelWidth() > 0, panelShown);
        if (panelShown)
            QVERIFY(w.Splitter->PanelWidth() >= TSizeSplitter::kMinPanelWidth);
        // Stays 320 in every row, which shows that narrowing or folding never overwrites the
        // user's choice.
        QCOMPARE(w.Splitter->WantedPanelWidth(), 320);
        w.resize(1100, 700);
        // Growing the window again must bring back exactly the user's width.
        QTRY_COMPARE(w.Splitter->PanelWidth(), 320);
    }

    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // By these rows, a full stop is added when the last character's code is above that of '.',
        // as with letters, '/' and digits. It is not added after '.', space, comma, hyphen, ')' or
        // a line break, whose codes are not above it. An empty message stays empty.
        QTest::newRow("sentence gets a full stop") << "Unable to write to /x/config.ini"
                                                   << "Unable to write to /x/config.ini.";
        QTest::newRow("Cyrillic letter") << "Файл не найден"
                                         << "Файл не найден.";
        QTest::newRow("ends with full stop") << "Done."
                                             << "Done.";
        QTest::newRow("ends with space") << "Zip: error "
                                         << "Zip: error ";
        QTest::newRow("ends with comma") << "a,"
                                         << "a,";
        QTest::newRow("ends with hyphen") << "a -"
                                          << "a -";
        QTest::newRow("ends with bracket (lower code)") << "error (12)"
                                                        << "error (12)";
        QTest::newRow("ends with line break") << "line\r\n"
                                              << "line\r\n";
        QTest::newRow("slash is above the full stop") << "/tmp/"
                                                      << "/tmp/.";
        QTest::newRow("digit is above the full stop") << "line 1310"
                                                      << "line 1310.";
        QTest::newRow("empty stays empty") << ""
                                           << "";
    }

    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    // An error that escapes a command shows the box and ends only that command.
    void commandErrorShowsBoxAndGoesOn()
    {
        TorvMain w;
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        // Registered before RunCommand so it is waiting when the error box opens modally.
        // Accepting the box lets RunCommand return.
        AnswerNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            box->accept();
        });
        bool after = false;
        // RunCommand must return false for a command that throws EOrvane. The statement after the
        // throw never runs, so after stays false.
        const bool ok = RunCommand(&w, [&] {
            throw EOrvane(QStringLiteral("Zip: archive is damaged"));
            after = true;
        });
        QVERIFY(!ok);
        QVERIFY(!after);
        QCOMPARE(caption, QStringLiteral("Orvane"));
        // The text shown carries the full stop that ErrorBoxText adds.
        QCOMPARE(text, QStringLiteral("Zip: archive is damaged."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // A second, empty command returns true, which shows the window still runs commands after
        // the error.
        QVERIFY(RunCommand(&w, [] {}));
    }

    void queryDialogResults_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // Each button ends exec with its own code. Closing from the title bar gives 2, the same
        // code as Cancel.
        QTest::newRow("OK") << "btnOK" << 1;
        QTest::newRow("Настроить") << "btnSets" << 4;
        QTest::newRow("Отмена") << "btnCancel" << 2;
        QTest::newRow("title bar close") << "" << 2;
    }

    void queryDialogResults()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        TorvMain w;
        TfrmQwery dlg(&w);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Вопрос"));
        QCOMPARE(dlg.chkValid->text(), QStringLiteral("Валидация"));
        QCOMPARE(dlg.chkPack->text(), QStringLiteral("Упаковка"));
        AnswerNextModal([&](QWidget *modal) {
            // An empty button name stands for closing the window the way the title bar does.
            if (button.isEmpty())
                modal->close();
            else
                modal->findChild<QPushButton *>(button)->click();
        });
        QCOMPARE(dlg.exec(), result);
    }

    void queryDialogIgnoresEnterAndEscape()
    {
        TorvMain w;
        TfrmQwery dlg(&w);
        // With no default or auto-default button, Return has nothing to press.
        for (QPushButton *b : {dlg.btnOK, dlg.btnSets, dlg.btnCancel})
            QVERIFY(!b->isDefault() && !b->autoDefault());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Neither key may close the dialog; only the Cancel click below does, leaving result 2.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QTest::keyClick(&dlg, Qt::Key_Return);
        QVERIFY(dlg.isVisible());
        dlg.btnCancel->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), 2);
    }

    // The error box's button and Qt's dialogs speak Russian.
    void qtSpeaksRussian()
    {
        QVERIFY(LoadQtRussian());
        QMessageBox box(QMessageBox::Question, "Orvane", "x", QMessageBox::Ok | QMessageBox::Cancel);
        // The mnemonic ampersand is removed before comparing, so it does not matter where the
        // translation places it.
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove('&'), QStringLiteral("Отмена"));
        // Checks a QFileDialog string directly, so a failure here points to the loaded translation
        // and not to the dialog.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Перейти к:"));
    }

    // The open dialogs speak Russian whatever the system's locale (the suite runs under
    // C.UTF-8): labels, buttons, column headers, file types and sizes.
    void openDialogsSpeakRussian()
    {
        QVERIFY(LoadQtRussian());
        const QString dir = m_folders->Path("russian/");
        // A subfolder and a 1536-byte file give the dialog at least two rows, a folder and a file.
        // That puts text into the Name, Size, Type and date columns for the check below.
        QVERIFY(QDir().mkpath(dir + "Папка"));
        QFile book(dir + "book.fb2");
        QVERIFY(book.open(QIODevice::WriteOnly));
        book.write(QByteArray(1536, 'x'));
        book.close();
        // The test expects the open dialog to start at LastDir, so the value is written before the
        // window is built.
        TIniFile(m_folders->Config()).WriteString("USER", "LastDir", dir);
        TorvMain w;
        QStringList texts;
        AnswerNextModal([&](QWidget *m) {
            auto *dlg = qobject_cast<QFileDialog *>(m);
            QVERIFY(dlg);
            auto *view = dlg->findChild<QTreeView *>();
            QVERIFY(view);
            // The file model fills in asynchronously, so the callback waits until both entries are
            // listed before it gathers any text.
            QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) >= 2);
            for (QLabel *l : dlg->findChildren<QLabel *>())
                texts << l->text();
            for (QAbstractButton *b : dlg->findChildren<QAbstractButton *>())
                texts << b->text() << b->toolTip();
            QAbstractItemModel *model = view->model();
            // Collects every header and every cell under the root, so column names, file types and
            // sizes are all checked.
            for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                texts << model->headerData(c, Qt::Horizontal).toString();
                for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
                    texts << model->index(r, c, view->rootIndex()).data().toString();
            }
            // Rejecting the dialog lets the open command return without a file.
            static_cast<QDialog *>(dlg)->reject();
        });
        w.mmOpen->trigger();
        const QString all = texts.join(QLatin1Char('|'));
        // No English word may appear anywhere in the texts joined with '|'. A failure prints the
        // word together with everything that was gathered.
        for (const char *english : {"Look in", "File name", "Files of type", "Open", "Cancel", "Name", "Size", "Type",
                                    "Date Modified", "Folder", "KiB", "bytes", "File"})
            QVERIFY2(!all.contains(QLatin1String(english)), qPrintable(english + QStringLiteral(" in ") + all));
        // The positive check keeps the test from passing when the dialog showed no text at all.
        QVERIFY2(all.contains(QStringLiteral("Имя")), qPrintable(all));
    }

    void progressWindowAndButtons()
    {
        TorvMain w;
        TfrmProgress p(&w);
        QVERIFY(p.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(p.btnCancel->text(), QStringLiteral("Отмена"));
        QCOMPARE(p.Progress->value(), 0);
        // A new progress window starts at 0 on a 0–100 scale.
        QCOMPARE(p.Progress->maximum(), 100);

        // Without a run both Cancel buttons do nothing (test_run_command has them stop a run).
        QObject::connect(&p, &TfrmProgress::CancelClicked, &w, [&] { w.btnCancelClick(); });
        // Both clicks come while nothing is running, so Running() must still be false afterwards.
        p.btnCancel->click();
        w.btnCancel->click();
        QVERIFY(!w.Running());

        // The run state disables the six command buttons but keeps btnCancel and the mmRun action
        // enabled.
        w.Buttons(false);
        for (QToolButton *b : {w.btnOpenDir, w.btnRun, w.btnInfo, w.btnUpdate, w.btnSetting, w.btnHelp})
            QVERIFY(!b->isEnabled());
        QVERIFY(w.btnCancel->isEnabled());
        QVERIFY(w.mmRun->isEnabled());
        // Buttons(true) must undo the run state for every button that Buttons(false) disabled.
        w.Buttons(true);
        for (QToolButton *b : {w.btnOpenDir, w.btnRun, w.btnInfo, w.btnUpdate, w.btnSetting, w.btnHelp})
            QVERIFY(b->isEnabled());
    }
};

// Creates the application object the widgets need and runs the private slots, each data row once.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
