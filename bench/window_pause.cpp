// The window's event loop while a run goes: the longest time it handles no event during a run of
// N generated books (2,000 unless told), on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise. A timer of 1 ms ticks on the window's thread; every gap between ticks beyond it is
// time the loop was held. Prints the figures; judges nothing.
//
//     build/bin/bench_window_pause [N]

#include "config/AppSettings.h"
#include "config/Folders.h"
#include "config/IniFile.h"
#include "frm_Main.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

// Template of one FB2 book, filled in order by arg: %1 is the book's number (title and id), %2 the
// author's suffix and %3 the body, so the same bytes always come out for the same N.
const char kBook[] =
    "<?xml version='1.0' encoding='UTF-8'?>\n"
    "<FictionBook xmlns='http://www.gribuser.ru/xml/fictionbook/2.0' xmlns:l='http://www.w3.org/1999/xlink'>\n"
    "<description>\n"
    "<title-info>\n"
    "<genre>prose_contemporary</genre>\n"
    "<author><first-name>Антон</first-name><last-name>Автор%2</last-name></author>\n"
    "<book-title>Книга %1</book-title>\n"
    "<lang>ru</lang>\n"
    "</title-info>\n"
    "<document-info>\n"
    "<author><nickname>maker</nickname></author>\n"
    "<date value='2024-05-01'>1 мая 2024</date>\n"
    "<id>%1</id>\n"
    "<version>1.0</version>\n"
    "</document-info>\n"
    "</description>\n"
    "<body><section><p>%3</p></section></body>\n"
    "</FictionBook>\n";

}  // namespace

int main(int argc, char **argv)
{
    // The platform is read when QApplication is built, so the default must be in the environment
    // before that line.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An argument that is not a number gives toInt 0, and then no books are written.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString appDir = dir.filePath(QStringLiteral("app/")), books = dir.filePath(QStringLiteral("books/")),
                  end = dir.filePath(QStringLiteral("end/"));
    for (const QString &d : {appDir, books, end})
        QDir().mkpath(d);
    // The app folder reaches the utils folder beside this program through a link, not a copy.
    QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/utils"), appDir + QStringLiteral("utils"));
    SetUpFolders(appDir, dir.filePath(QStringLiteral("tmp/")));
    const TIniFile ini(ConfigIniPath());
    // EndDir and BadDir are written to the configuration file before UpdateSetting is called,
    // pointing placed and rejected books into the temporary folder.
    ini.WriteString(QStringLiteral("AUTO"), QStringLiteral("EndDir"), end);
    ini.WriteString(QStringLiteral("AUTO"), QStringLiteral("BadDir"), dir.filePath(QStringLiteral("bad/")));
    UpdateSetting();

    // Each body is the 13-character phrase 200 times, 2,600 characters.
    const QString text = QStringLiteral("Текст книги. ").repeated(200);
    for (int i = 0; i < count; ++i) {
        // Five zero-padded digits (book00042.fb2) make the name order of entryList the numeric
        // order, up to 99,999 books.
        QFile f(books + QStringLiteral("book%1.fb2").arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(QString::fromUtf8(kBook).arg(i).arg(i % 50).arg(text).toUtf8());
    }

    TorvMain w;
    w.show();
    for (const QString &name : QDir(books).entryList(QDir::Files, QDir::Name))
        w.AddBook(books + name);
    w.SelectAll();

    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> gaps;
    qint64 last = -1, lastOfRun = -1, runStart = -1, runEnd = -1;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    // A gap counts only between two ticks that both fell inside the run; a tick outside it sets
    // last to -1, so the first tick of a run only marks its start. Ticks arrive only when
    // BookProcessing lets the event loop run.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (w.Running() && last >= 0)
            gaps.push_back(now - last);
        last = w.Running() ? now : -1;
        if (w.Running())
            lastOfRun = now;
    });
    tick.start();
    // Posted with delay 0, the run starts once app.exec has the loop going; quit follows the run's
    // return.
    QTimer::singleShot(0, &w, [&] {
        runStart = clock.nsecsElapsed();
        w.BookProcessing();
        runEnd = clock.nsecsElapsed();
        app.quit();
    });
    app.exec();

    std::sort(gaps.begin(), gaps.end());
    const auto ms = [](qint64 ns) { return QString::number(double(ns) / 1e6, 'f', 1); };
    const qint64 longest = gaps.empty() ? 0 : gaps.back();
    // The 99th percentile is taken by index floor((n-1)*0.99): 1,001 sorted gaps give index 990.
    const qint64 p99 = gaps.empty() ? 0 : gaps[size_t(double(gaps.size() - 1) * 0.99)];
    int placed = 0;
    // Every file under the end folder, in any subfolder, counts as one placed book.
    for (QDirIterator it(end, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++placed;
    out << "books: " << count << ", placed: " << placed << "\n"
        << "run, to the window back: " << ms(runEnd - runStart) << " ms\n"
        << "event loop during the run: " << gaps.size() << " ticks, longest pause " << ms(longest)
        << " ms, 99th percentile " << ms(p99) << " ms\n"
        << "from the last tick of the run to the window back (the report): " << ms(runEnd - lastOfRun) << " ms\n";
    return 0;
}
