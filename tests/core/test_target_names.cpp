/*
 * Tests that turn a fixed book record and a set of settings into a folder path (the pkSort kind,
 * through BookSort) or a file name (the pkName kind, through BookRename, whose rows all end in
 * ".fb2"). Each data row patches a fresh copy of the book and of the default settings with
 * "Field=value" or "Setting=0|1" strings, then compares one expansion. initTestCase must run
 * first: it points the folders at a temporary directory and writes the genres.list that full genre
 * names are read from. Further slots check ReplaceIgnoringCase on its own, matching under a
 * Turkish locale, values that are never expanded again, and settings loaded from config.ini
 * through UpdateSetting.
 */
#include "config/AppSettings.h"
#include "config/Folders.h"
#include "config/Genres.h"
#include "names/Pattern.h"
#include "names/TargetNames.h"

#include <QtTest>
#include <clocale>

namespace {
// The book of the worked example.
TBookData Tolstoy()
{
    // Sequence and SeqNum are never set here, and the "no series" row relies on both of them
    // expanding to nothing.
    TBookData b;
    b.LastName = QStringLiteral("Толстой");
    b.FirstName = QStringLiteral("Лев");
    b.MiddleName = QStringLiteral("Николаевич");
    b.Title = QStringLiteral("Война и мир");
    b.Genre = QStringLiteral("prose_classic");
    b.Lang = QStringLiteral("ru");
    b.Publisher = QStringLiteral("Эксмо");
    b.City = QStringLiteral("Москва");
    b.Year = QStringLiteral("2010");
    return b;
}

// "Field=value" changes to the book, "Setting=0|1" changes to the settings.
void Apply(const QStringList &changes, TBookData &b, TAppSettings &s)
{
    // section(u'=', 0, 0) is the text before the first '=' and section(u'=', 1) is all of the text
    // after it, so "Title=a=b" gives the value "a=b" and "FirstName=" gives an empty value.
    for (const QString &change : changes) {
        const QString name = change.section(u'=', 0, 0);
        const QString value = change.section(u'=', 1);
        // Names are matched exactly and with case. Book fields are tried before settings flags,
        // and a flag becomes true only for the exact value "1". QFAIL returns only from this
        // helper.
        QString *field = name == u"LastName" ? &b.LastName
            : name == u"FirstName"           ? &b.FirstName
            : name == u"MiddleName"          ? &b.MiddleName
            : name == u"Title"               ? &b.Title
            : name == u"Sequence"            ? &b.Sequence
            : name == u"SeqNum"              ? &b.SeqNum
            : name == u"Lang"                ? &b.Lang
            : name == u"Publisher"           ? &b.Publisher
            : name == u"Genre"               ? &b.Genre
            : name == u"City"                ? &b.City
            : name == u"Year"                ? &b.Year
                                             : nullptr;
        bool *flag = name == u"UseLastName" ? &s.LastName
            : name == u"UseFirstName"       ? &s.FirstName
            : name == u"UseMiddleName"      ? &s.MiddleName
            : name == u"GenreFull"          ? &s.GenreFull
            : name == u"TranslitDir"        ? &s.TranslitDir
            : name == u"TranslitName"       ? &s.TranslitName
                                            : nullptr;
        if (field)
            *field = value;
        else if (flag)
            *flag = value == u"1";
        else
            QFAIL(qPrintable(QStringLiteral("unknown change ") + change));
    }
}
}  // namespace

// One temporary directory serves as both folders passed to SetUpFolders, so genres.list and
// config.ini are written into it.
class TestTargetNames : public QObject {
    Q_OBJECT

    QTemporaryDir m_app;

private slots:
    // genres.list is flushed and closed when `genres` goes out of scope at the end of this slot,
    // which is before any row reads it.
    void initTestCase()
    {
        SetUpFolders(m_app.path(), m_app.path());
        QVERIFY(QDir().mkpath(UtilsDir));
        QFile genres(UtilsDir + QStringLiteral("genres.list"));
        QVERIFY(genres.open(QIODevice::WriteOnly));
        // The "sf = ..." entry has spaces around '=' and "empty=" has no name at all. These two
        // lines feed the "genre name trimmed" and "genre without a name is empty" rows.
        genres.write("[GENRES]\nprose_classic=Классическая проза\nsf = Научная фантастика\nempty=\n");
    }

    void names_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("expected");
        // The kinds are stored as int because the column is declared as int; names() compares the
        // value with pkSort to pick the function.
        const int sort = pkSort, name = pkName;
        const QString alphaAuthor = QStringLiteral("Алфавит\\Автор");
        const QString nameDefault = QStringLiteral("Фамилия Имя - Название");

        // The worked example under its settings rows.
        QTest::newRow("sort default") << sort << alphaAuthor << QStringList() << "Т\\Толстой Лев";
        // TranslitDir changes only the sort kind, and TranslitName changes only the name kind (see
        // "name transliterated").
        QTest::newRow("sort transliterated") << sort << alphaAuthor << QStringList{"TranslitDir=1"} << "T\\Tolstoj Lev";
        // Under the default settings the genre code becomes its full name from genres.list, and
        // GenreFull=0 keeps the raw code.
        QTest::newRow("sort genre") << sort << "Жанр\\Алфавит" << QStringList() << "Классическая проза\\Т";
        QTest::newRow("sort genre code") << sort << "Жанр\\Алфавит" << QStringList{"GenreFull=0"} << "prose_classic\\Т";
        // The default settings use the last and first names but not the middle name, which "middle
        // name on" switches on.
        QTest::newRow("name default") << name << nameDefault << QStringList() << "Толстой Лев - Война и мир.fb2";
        QTest::newRow("name transliterated")
            << name << nameDefault << QStringList{"TranslitName=1"} << "Tolstoj Lev - Vojna i mir.fb2";

        // Spaces left by empty values: one two-to-one pass, then the trim.
        QTest::newRow("no first and middle name")
            << name << "Фамилия Имя Отчество - Название" << QStringList{"FirstName=", "MiddleName="}
            << "Толстой  - Война и мир.fb2";
        // Worked: "" + " " + "" + " - Война и мир" is "  - Война и мир". One pass turns its two
        // spaces into one, and the trim then drops the space that is left at the start.
        QTest::newRow("no series") << name << "Серия Номер - Название" << QStringList() << "- Война и мир.fb2";
        QTest::newRow("no names, no title")
            << name << nameDefault << QStringList{"LastName=", "FirstName=", "Title="} << "-.fb2";
        // The pattern becomes a single space, and trimming leaves nothing, yet ".fb2" is still
        // appended.
        QTest::newRow("no names") << name << "Фамилия Имя" << QStringList{"LastName=", "FirstName="} << ".fb2";
        // In a single left-to-right pass the four spaces form two pairs, each pair becomes one
        // space, and so two spaces remain.
        QTest::newRow("four spaces in a value become two")
            << name << "Название" << QStringList{"Title=a    b"} << "a  b.fb2";
        // The trim removes control characters such as \x01 as well as tabs and spaces at both
        // ends.
        QTest::newRow("blanks at the ends") << name << "\t Название \x01" << QStringList() << "Война и мир.fb2";
        QTest::newRow("empty pattern") << name << "" << QStringList() << ".fb2";

        // The author words.
        QTest::newRow("author words in a file name")
            << name << "Автор Алфавит Название" << QStringList() << "Война и мир.fb2";
        // With no name parts left, both Алфавит (the letter) and Автор expand to nothing, and only
        // the level separator remains.
        QTest::newRow("no names, folder")
            << sort << alphaAuthor << QStringList{"LastName=", "FirstName=", "MiddleName="} << "\\";
        // The Use* flags decide which name parts form the author even when the fields are filled.
        QTest::newRow("name parts switched off, folder")
            << sort << alphaAuthor << QStringList{"UseLastName=0", "UseFirstName=0"} << "\\";
        QTest::newRow("middle name on") << sort << alphaAuthor << QStringList{"UseMiddleName=1"}
                                        << "Т\\Толстой Лев Николаевич";
        // The letter is taken from the first name part in use, which here is the middle name.
        QTest::newRow("only the middle name")
            << sort << alphaAuthor << QStringList{"UseLastName=0", "UseFirstName=0", "UseMiddleName=1"}
            << "Н\\Николаевич";
        QTest::newRow("no last name") << sort << alphaAuthor << QStringList{"LastName="} << "Л\\Лев";
        // The letter is copied as it is: the lowercase "д" is not raised to a capital.
        QTest::newRow("letter keeps its case")
            << sort << alphaAuthor << QStringList{"LastName=де Голль", "FirstName=Шарль"} << "д\\де Голль Шарль";
        // The hyphen is removed and nothing takes its place, so the two halves join.
        QTest::newRow("punctuation out of the author")
            << sort << alphaAuthor << QStringList{"LastName=Салтыков-Щедрин", "UseFirstName=0"} << "С\\СалтыковЩедрин";
        // The dots of the initials are dropped as punctuation.
        QTest::newRow("initials") << sort << "Автор" << QStringList{"LastName=Толстой", "FirstName=Л.Н."}
                                  << "Толстой ЛН";
        // The letter folder is the whole transliteration of Ё ("Yo"), not only its first Latin
        // letter.
        QTest::newRow("author transliterated")
            << sort << alphaAuthor << QStringList{"LastName=Ёлкин", "FirstName=Ёж", "TranslitDir=1"}
            << "Yo\\Yolkin Yozh";

        // Words and placeholders.
        QTest::newRow("word inside a longer word") << sort << "Годы\\Автор" << QStringList() << "2010ы\\Толстой Лев";
        // Pattern words match in any case.
        QTest::newRow("any mix of capitals")
            << name << "фамилия ИМЯ - НАЗВАНИЕ" << QStringList() << "Толстой Лев - Война и мир.fb2";
        // Placeholders such as %LAST and %YEAR can be mixed freely with words such as Язык.
        QTest::newRow("placeholders mixed with words") << name << "%LAST %First - Название (Язык, %YEAR)"
                                                       << QStringList() << "Толстой Лев - Война и мир (ru, 2010).fb2";
        // Each of the thirteen words maps to one field, and the '|' separators survive in a folder
        // pattern.
        QTest::newRow("every field")
            << sort << "Автор|Алфавит|Год|Город|Жанр|Издательство|Имя|Отчество|Серия|Название|Номер|Фамилия|Язык"
            << QStringList{"Sequence=Эпопея", "SeqNum=3", "GenreFull=0"}
            << "Толстой Лев|Т|2010|Москва|prose_classic|Эксмо|Лев|Николаевич|Эпопея|Война и мир|3|Толстой|ru";
        // Text that a value brings in is not searched again, so "Год" inside the title stays a
        // word.
        QTest::newRow("word inside a value stays")
            << name << "Название" << QStringList{"Title=Год змеи"} << "Год змеи.fb2";
        // This row and the next one together check that a placeholder inside a value stays,
        // whichever side of the title its own replacement falls on.
        QTest::newRow("later placeholder inside a value stays")
            << name << "Название" << QStringList{"Title=Про %lang"} << "Про %lang.fb2";
        QTest::newRow("earlier placeholder inside a value stays")
            << name << "Название" << QStringList{"Title=Про %year"} << "Про %year.fb2";
        // The same rule holds for the sort kind and for a partial author placeholder.
        QTest::newRow("author inside a value of a later row")
            << sort << "Название" << QStringList{"Title=%AUT"} << "%AUT";

        // Cleaning.
        QTest::newRow("title kept in a folder")
            << sort << "Название" << QStringList{"Title=Том 1: Начало"} << "Том 1: Начало";
        // The colon that a folder keeps is removed from a file name.
        QTest::newRow("title cleaned in a file name")
            << name << "Название" << QStringList{"Title=Том 1: Начало"} << "Том 1 Начало.fb2";
        // In the sort kind a backslash from a value becomes one more folder level.
        QTest::newRow("backslash of a value is a level")
            << sort << "Название" << QStringList{"Title=Да\\Нет"} << "Да\\Нет";
        QTest::newRow("backslash of a value in a file name")
            << name << "Название" << QStringList{"Title=Да\\Нет"} << "ДаНет.fb2";
        // In a file name, backslashes coming from the pattern are removed as well as those from
        // values.
        QTest::newRow("pattern backslash in a file name")
            << name << "Фамилия\\Название" << QStringList() << "ТолстойВойна и мир.fb2";
        // Unlike the title, the series, publisher and city lose '?', ':' and '/' even in a folder.
        QTest::newRow("series, publisher, city cleaned in a folder")
            << sort << "Серия\\Номер\\Издательство\\Город"
            << QStringList{"Sequence=Что? Где? Когда?", "SeqNum=3", "Publisher=АСТ: Астрель", "City=Москва/Тула"}
            << "Что Где Когда\\3\\АСТ Астрель\\МоскваТула";

        // Full genre names.
        QTest::newRow("genre code in any case")
            << sort << "Жанр" << QStringList{"Genre=PROSE_Classic"} << "Классическая проза";
        // The code and the full name of "sf = ..." are matched and returned without the spaces
        // around '='.
        QTest::newRow("genre name trimmed") << sort << "Жанр" << QStringList{"Genre=sf"} << "Научная фантастика";
        // An unknown code expands to nothing, which leaves an empty first level before the author.
        QTest::newRow("unknown genre is empty")
            << sort << "Жанр\\Автор" << QStringList{"Genre=sf_unknown"} << "\\Толстой Лев";
        QTest::newRow("genre without a name is empty") << sort << "Жанр|" << QStringList{"Genre=empty"} << "|";
        QTest::newRow("no genre") << sort << "Жанр|" << QStringList{"Genre="} << "|";
        // A file name shows the genre code even though GenreFull is on by default.
        QTest::newRow("genre code in a file name") << name << "Жанр" << QStringList() << "prose_classic.fb2";
    }

    // The settings are rebuilt from DefaultAppSettings for each row, so one row's changes never
    // reach the next.
    void names()
    {
        QFETCH(int, kind);
        QFETCH(QString, pattern);
        QFETCH(QStringList, changes);
        QFETCH(QString, expected);
        TBookData book = Tolstoy();
        TAppSettings settings = DefaultAppSettings();
        Apply(changes, book, settings);
        if (kind == pkSort) {
            settings.SortPattern = pattern;
            QCOMPARE(BookSort(book, settings), expected);
        } else {
            settings.NamePattern = pattern;
            QCOMPARE(BookRename(book, settings), expected);
        }
    }

    // Given a missing table path, FullGenreName returns an empty string. The one-argument form
    // finds the name only in the table that initTestCase wrote.
    void missingGenreTable()
    {
        const QString missing = m_app.filePath(QStringLiteral("none/genres.list"));
        QCOMPARE(FullGenreName(QStringLiteral("prose_classic"), missing), QString());
        QCOMPARE(FullGenreName(QStringLiteral("prose_classic")), QStringLiteral("Классическая проза"));
    }

    void replace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        // If inserted text were searched again, "aa" would match once more and the replacement
        // would never end.
        QTest::newRow("inserted text not searched again") << "ab"
                                                          << "a"
                                                          << "aa"
                                                          << "aab";
        // Worked: the match at 0 becomes "a", the scan resumes at 2, and the last "a" alone does
        // not match, which gives "aa".
        QTest::newRow("non-overlapping, left to right") << "aaa"
                                                        << "aa"
                                                        << "a"
                                                        << "aa";
        // Worked: five spaces hold two pairs and one single space, so 1 + 1 + 1 = three spaces
        // remain.
        QTest::newRow("one pass over a run of spaces") << "a     b"
                                                       << "  "
                                                       << " "
                                                       << "a   b";
        QTest::newRow("Cyrillic in any case") << "ФАМИЛИЯ фамилия ФаМиЛиЯ"
                                              << "Фамилия"
                                              << "x"
                                              << "x x x";
        // Ё and Е count as different letters, so "елка" does not match.
        QTest::newRow("yo is its own letter") << "ЁЛКА елка"
                                              << "ёлка"
                                              << "x"
                                              << "x елка";
        QTest::newRow("dotted and dotless i") << "%LANG %lang"
                                              << "%lang"
                                              << "x"
                                              << "x x";
        // An empty search string leaves the text unchanged instead of inserting text between its
        // characters.
        QTest::newRow("empty search") << "abc"
                                      << ""
                                      << "x"
                                      << "abc";
    }

    void replace()
    {
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        QCOMPARE(ReplaceIgnoringCase(text, from, to), expected);
    }

    // Both the Qt default locale and the C locale are set to Turkish and then restored before
    // QCOMPARE, because a failing QCOMPARE returns at once and would leave them changed.
    void matchingIgnoresTheLocale()
    {
        // Under Turkish rules "i" is not the small "I"; the placeholders must match regardless.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // The locale name is copied into a QByteArray because the string that setlocale returns
        // can be overwritten by the next setlocale call.
        const QByteArray cLocale = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "tr_TR.UTF-8");
        TAppSettings settings = DefaultAppSettings();
        // %LIST is not a placeholder, so it stays. %TIT, %LANG, %CITY and the capitalised ИМЯ all
        // expand.
        settings.NamePattern = QStringLiteral("%FIRST %LIST %TIT %LANG %CITY ИМЯ");
        const QString result = BookRename(Tolstoy(), settings);
        std::setlocale(LC_ALL, cLocale.constData());
        QLocale::setDefault(before);
        QCOMPARE(result, QStringLiteral("Лев %LIST Война и мир ru Москва Лев.fb2"));
    }

    // Values from a book are data: placeholders inside them stay as they are, so a crafted
    // book cannot make its name grow without bound.
    void valuesAreNotExpandedAgain_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("placeholder in the title") << "Книга %last"
                                                  << "Лев"
                                                  << "Толстой Лев - Книга %last";
        QTest::newRow("word in the title") << "Фамилия"
                                           << "Лев"
                                           << "Толстой Лев - Фамилия";
        // Each value is made of the other value's placeholder. If values were expanded again,
        // every round would multiply the name's length by about a thousand.
        QTest::newRow("placeholders feeding each other")
            << QString(QStringLiteral("%first").repeated(1000)) << QString(QStringLiteral("%tit").repeated(1000))
            << QStringLiteral("Толстой ") + QStringLiteral("%tit").repeated(1000) + QStringLiteral(" - ")
                + QStringLiteral("%first").repeated(1000);
    }
    void valuesAreNotExpandedAgain()
    {
        QFETCH(QString, title);
        QFETCH(QString, firstName);
        QFETCH(QString, expected);
        TBookData book = Tolstoy();
        book.Title = title;
        book.FirstName = firstName;
        TAppSettings settings = DefaultAppSettings();
        // With an empty pattern argument, ExpandPattern uses the kind's pattern from the settings
        // (here the default name pattern) and adds no ".fb2".
        QCOMPARE(ExpandPattern(book, QString(), pkName, settings), expected);
    }

    // A config.ini holding only a SortPattern is loaded through UpdateSetting, which must be
    // called after the file is written. ExpandPattern without settings then uses the loaded sort
    // pattern, while the name pattern stays at its default.
    void globalSettingsAreUsed()
    {
        QFile config(AppDir + QStringLiteral("config.ini"));
        QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write("[AUTO]\nSortPattern=Язык\\Год\n");
        config.close();
        UpdateSetting();
        QCOMPARE(ExpandPattern(Tolstoy(), QString(), pkSort), QStringLiteral("ru\\2010"));
        QCOMPARE(ExpandPattern(Tolstoy(), QString(), pkName), QStringLiteral("Толстой Лев - Война и мир"));
    }
};

QTEST_GUILESS_MAIN(TestTargetNames)
#include "test_target_names.moc"
