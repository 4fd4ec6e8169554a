// The window speaks Russian: no text it shows is English, but for the few it keeps as they are
// quoted (the archive component's messages, the caption ERROR, OK, the program's name) and the
// names of formats and files. Paths and names a text carries are data, not words of the text.

#include "About.h"
#include "AppErrors.h"
#include "BookFixtures.h"
#include "FolderOpener.h"
#include "GuiTestFolders.h"
#include "convert/BookConversion.h"
#include "fb2/fictionbook_21.h"
#include "frm_Main.h"
#include "frm_Name.h"
#include "frm_Qwery.h"
#include "frm_Report.h"
#include "frm_Setting.h"
#include "frm_Sort.h"
#include "validate/ReasonText.h"
#include "validate/ValidateBook.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Latin words a Russian text of the program may hold.
const QStringList kKeptWords{"OK",   "Orvane", "ERROR", "FictionBook", "fb2", "FB2", "zip", "txt",
                             "html", "rtf",    "epub",  "orv",         "ini", "UTF", "xsd", "xsl"};

// The Latin words of a text that are neither kept ones nor `names`, once the data it carries
// (paths) is taken out.
QStringList EnglishWords(QString text, const QStringList &data = {}, const QSet<QString> &names = {})
{
    // A path shown is data too, whatever folder it names.
    static const QRegularExpression path(QStringLiteral("(?:^|(?<=\\s))/\\S*"));
    // The path pattern takes a slash at the start of the text or after whitespace, up to the next
    // whitespace. So "/книги/а.fb2" is removed, while a slash inside a word such as "a/b" stays.
    text.remove(path);
    // Each data string is removed wherever it occurs, before any words are searched.
    for (const QString &d : data)
        text.remove(d);
    // A word is a Latin letter followed by at least one letter or digit, so a lone "x" is ignored
    // and "fb2" is one word. For example, "Unable to write" yields Unable, to and write.
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9]+"));
    QStringList found;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        // The comparison is case-sensitive, so "Ok" or "Zip" count as English.
        if (!kKeptWords.contains(w) && !names.contains(w))
            found << w;
    }
    return found;
}

// The names the schema gives elements, attributes and types: a reason names them as they are.
QSet<QString> SchemaNames()
{
    QSet<QString> names;
    // The pattern takes the value of a name, type, base or ref attribute and drops a prefix such
    // as xs:, so type="xs:string" yields string.
    static const QRegularExpression name(QStringLiteral("(?:name|type|base|ref)=\"(?:\\w+:)?([\\w.-]+)\""));
    // Each value is split into runs of two or more letters: "book-title" gives book and title,
    // while "FictionBook" stays whole.
    static const QRegularExpression part(QStringLiteral("[A-Za-z]{2,}"));
    // Every .xsd in UtilsDir is read, and an unreadable file is skipped. If no names are found at
    // all, the keywords check in messagesSpeakRussian fails.
    for (const QString &file : QDir(UtilsDir).entryList({QStringLiteral("*.xsd")})) {
        QFile f(UtilsDir + file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto it = name.globalMatch(text); it.hasNext();)
            for (auto p = part.globalMatch(it.next().captured(1)); p.hasNext();)
                names.insert(p.next().captured());
    }
    return names;
}

// Every text a window and its children show: captions, labels, buttons, menus, hints, list
// headers and items. What the user types or picks (the edit boxes) is data.
QStringList ShownTexts(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // The window joins its descendants, so its own tips and actions are read as well.
    widgets.prepend(window);
    for (QWidget *w : std::as_const(widgets)) {
        texts << w->toolTip() << w->statusTip() << w->whatsThis();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        if (auto *l = qobject_cast<QLabel *>(w))
            texts << QTextDocumentFragment::fromHtml(l->text()).toPlainText();
        if (auto *g = qobject_cast<QGroupBox *>(w))
            texts << g->title();
        // An editable combo box holds what the user types, which counts as data, so its items are
        // skipped.
        if (auto *c = qobject_cast<QComboBox *>(w); c && !c->isEditable())
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        if (auto *m = qobject_cast<QMenu *>(w))
            texts << m->title();
        if (auto *t = qobject_cast<QTreeWidget *>(w))
            for (int i = 0; i < t->topLevelItemCount(); ++i)
                texts << t->topLevelItem(i)->text(0);
        // For a table, the header label and header tooltip of every column are read; rows are not.
        if (auto *v = qobject_cast<QTableView *>(w); v && v->model())
            for (int c = 0; c < v->model()->columnCount(); ++c)
                texts << v->model()->headerData(c, Qt::Horizontal).toString()
                      << v->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
        // Actions are read for every widget, so the entries of each QMenu child are covered
        // through its actions.
        for (QAction *a : w->actions())
            texts << a->text() << a->toolTip();
    }
    // Unset tips come back empty and are dropped before checking.
    texts.removeAll(QString());
    return texts;
}

// Builds a report row for a book in /книги/; OutputPath and Message stay empty unless given.
TRowReport Row(const QString &name, TRowOutcome outcome, const QString &output, const QString &message = {})
{
    TRowReport r;
    r.Entry.FileDir = QStringLiteral("/книги/");
    r.Entry.FileName = name;
    r.Outcome = outcome;
    r.OutputPath = output;
    r.Message = message;
    return r;
}

}  // namespace

class TestWindowTexts : public QObject {
    Q_OBJECT
    QScopedPointer<TGuiTestFolders> m_folders;
    // Folder where the book files for these tests are written.
    FixtureFolder m_books;

private slots:
    void initTestCase() { m_folders.reset(new TGuiTestFolders); }

    void windowsSpeakRussian_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w : {"main", "settings", "query", "about", "report", "name editor", "sort editor"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void windowsSpeakRussian()
    {
        QFETCH(QString, window);
        TorvMain main;
        QScopedPointer<QWidget> shown;
        if (window == "main") {
            // The main row checks main itself, with one book added; every other row builds its
            // window as a child of main.
            main.AddBook(m_books.Write(Fb2Book("<body/>")));
        } else if (window == "settings") {
            shown.reset(new TfrmSetting(&main));
        } else if (window == "query") {
            shown.reset(new TfrmQwery(&main));
        } else if (window == "about") {
            shown.reset(new TfrmAbout(&main, QStringLiteral("1.2.3.4")));
        } else if (window == "report") {
            TRunReport report;
            report.OutputDir = QStringLiteral("/книги/готово/");
            report.BadDir = QStringLiteral("/книги/плохие/");
            report.Rows << Row("а.fb2", TRowOutcome::Placed, "/книги/готово/а.fb2")
                        << Row("б.fb2", TRowOutcome::NotReached, {}, NotReachedCancelled());
            shown.reset(new TfrmReport(report, &main));
        } else if (window == "name editor") {
            shown.reset(new TfrmName(&main));
        } else {
            shown.reset(new TfrmSort(&main));
        }
        // shown is null only in the main row.
        QWidget *w = shown ? shown.data() : &main;
        QStringList english;
        for (const QString &text : ShownTexts(w))
            if (!EnglishWords(text, {AppDir, TempDir, WorkDir}).isEmpty())
                english << text;
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
    }

    // The messages of errors the window shows in its boxes, its panel and its report.
    void messagesSpeakRussian_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("data");  // paths and names the text carries

        // A conversion type typed by hand ("doc") is stored as -1.
        {
            TBookConversion conversion;
            // Conversion type -1 is prepared against UtilsDir; ConvertedData must then throw, and
            // the row takes the text of whatever exception escapes.
            conversion.PrepareConversion(-1, UtilsDir);
            const QString book = m_books.Write(Fb2Book("<body/>"));
            QString text;
            try {
                conversion.ConvertedData(OpenBookDocument(book));
            } catch (...) {
                text = CurrentExceptionText();
            }
            // If nothing is thrown, text stays empty and messagesSpeakRussian fails on its first
            // check.
            QTest::newRow("conversion type -1") << ErrorBoxText(text) << QStringList();
        }
        // The validator's reasons, as the ERROR box shows them.
        const QByteArray description =
            "<description><title-info><genre>GENRE</genre><author><last-name>Чехов</last-name></author>"
            "<book-title>Рассказы</book-title>LANG</title-info><document-info><author><nickname>m</nickname>"
            "</author><date>2024</date><id>1</id><version>1</version></document-info></description>";
        // GENRE and LANG are filled into the description. LANG may carry extra elements, as
        // keywords does in the first row, to provoke a particular reason.
        const auto book = [&](const QByteArray &genre, const QByteArray &lang) {
            return Fb2Book(QByteArray(description).replace("GENRE", genre).replace("LANG", lang) + "<body/>");
        };
        const QList<QPair<const char *, QByteArray>> books{
            {"element not expected", book("prose_classic", "<lang>ru</lang><keywords>x</keywords>")},
            {"missing child", book("prose_classic", "")},
            {"genre not in the list", book("no_such_genre", "<lang>ru</lang>")},
            {"not XML", "plain text"},
            {"empty file", ""},
            {"tags do not match", "<FictionBook><p>x</q></FictionBook>"},
        };
        for (const auto &[name, bytes] : books) {
            QString errorText;
            // Each book must fail validation; errorText holds the reasons as the ERROR box shows
            // them.
            QVERIFY(!ValidateBook(m_books.Write(bytes), errorText));
            // no_such_genre appears in the genre reason and counts as data, not as English.
            QTest::newRow(name) << errorText << QStringList{"no_such_genre"};
        }
        QTest::newRow("folder not shown")
            << FolderNotShownText(QStringLiteral("/data/books/end")) << QStringList{"/data/books/end"};
    }
    void messagesSpeakRussian()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, data);
        QVERIFY(!text.isEmpty());
        // Built once for all rows. The keywords check makes sure the set is not empty because the
        // schema files were missing.
        static const QSet<QString> names = SchemaNames();
        QVERIFY(names.contains(QStringLiteral("keywords")));
        QVERIFY2(EnglishWords(text, data, names).isEmpty(), qPrintable(text));
    }

    // The reasons keep element names as they are and drop their namespace.
    void reasonsKeepNamesWithoutNamespace_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("russian");
        // Every reason below wraps element names in this namespace, which RussianReason must
        // strip.
        const QString ns = QStringLiteral("{http://www.gribuser.ru/xml/fictionbook/2.0}");
        QTest::newRow("not expected")
            << "Element '" + ns + "keywords': This element is not expected. Expected is one of ( " + ns + "author, "
                + ns + "book-title )."
            << "Элемент 'keywords': этот элемент здесь не ожидается; ожидается один из: author, book-title.";
        QTest::newRow("missing child") << "Element '" + ns + "title-info': Missing child element(s). Expected is ( "
                + ns + "lang )."
                                       << "Элемент 'title-info': не хватает вложенного элемента; ожидается: lang.";
        QTest::newRow("attribute") << "Element '" + ns + "image', attribute 'x': The attribute 'x' is not allowed."
                                   << "Элемент 'image', атрибут 'x': атрибут 'x' здесь не допускается.";
        // A trailing line break in the reason survives the translation.
        QTest::newRow("parser, line break kept") << "Opening and ending tag mismatch: p line 5 and q\n"
                                                 << "Открывающий и закрывающий теги не совпадают: p (строка 5) и q\n";
        // Phrasing with no known translation keeps its English words after the element part.
        QTest::newRow("unknown reason keeps its words") << "Element '" + ns + "a': Something else."
                                                        << "Элемент 'a': Something else.";
    }
    void reasonsKeepNamesWithoutNamespace()
    {
        QFETCH(QString, reason);
        QFETCH(QString, russian);
        QCOMPARE(RussianReason(reason), russian);
    }
};

QTEST_MAIN(TestWindowTexts)
#include "test_window_texts.moc"
