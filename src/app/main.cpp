#include "AppErrors.h"
#include "AppIcon.h"
#include "CloseOnSignal.h"
#include "Icons.h"
#include "QtRussian.h"
#include "frm_Main.h"
#include "globals/ProcessMemory.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

namespace {

// The last guard: an exception that escapes an event handler without its own guard is shown
// like any other error, and the program goes on.
class TOrvApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            ShowErrorBox(activeWindow(), CurrentExceptionText());
            return false;
        }
    }
};

// --help and --version are answered before the window's toolkit starts: they must work where
// no display is (a terminal, a script, a package check). Any other argument is a book's path;
// after "--" every argument is one.
int AnswerInfoOption(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return -1;
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("orvane %s\n", ORVANE_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: orvane [FILE...]\n"
                        "Opens the window with FILE... in its list: FB2 books (.fb2) and ZIP archives of them\n"
                        "(.zip, every .fb2 entry).\n\n"
                        "  -h, --help     show this help and exit\n"
                        "      --version  show the version and exit\n\n"
                        "The same work from the command line, without the window: orvane-cli --help\n");
            return 0;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (const int status = AnswerInfoOption(argc, argv); status >= 0)
        return status;
    KeepFreedMemory();
    TOrvApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setDesktopFileName(AppDesktopId());
    QApplication::setWindowIcon(AppIcon());
    SetUpIconTheme();

    LoadQtRussian();

    QStringList paths = QApplication::arguments().mid(1);
    paths.removeOne(QStringLiteral("--"));  // the end of the options, not a path
    TorvMain orvMain(paths);
    orvMain.show();
    CloseWindowsOnSignal();
    return app.exec();
}
