#pragma once
// A verb of orvane-cli. Each verb's file registers one with a static CliVerbRegistration.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

struct CliInvocation {
    QString verb;
    const QCommandLineParser &parser;
    QStringList args;  // positional arguments after the verb
    QString configPath;  // --config, or ConfigIniPath()
    QTextStream &out;  // UTF-8 standard output
    QTextStream &err;  // UTF-8 standard error

    // "orvane-cli VERB: " and the text on standard error, after what standard output holds so far;
    // a message of several lines keeps them, with plain line feeds.
    void Warn(const QString &text);
};

struct CliVerb {
    QString name;
    QString summary;
    QString positional;  // e.g. "BOOK.fb2..."
    int minArgs = 1;
    std::function<void(QCommandLineParser &)> addOptions;  // may be empty
    std::function<int(CliInvocation &)> run;  // exit status
    QString argumentsHelp;  // what the positional arguments are, for --help
};

struct CliVerbRegistration {
    explicit CliVerbRegistration(CliVerb verb);
};

const QList<CliVerb> &CliVerbs();

// Loads the settings of inv.configPath; says so on standard error when they could not be read.
void LoadCliSettings(CliInvocation &inv);

// Exit statuses shared by all verbs. A job that cannot go on (no schema, a conversion that
// failed, an error that ended a run) ends as a usage error does; a job stopped by a signal
// ends with 128 and the signal's number, as the shell reports a process the signal killed.
enum CliExit { ExitOk = 0, ExitSomeFailed = 1, ExitUsage = 2, ExitFatal = 2 };

// The paths of the verbs that take books: "-" stands for the paths that standard input lists.
const QCommandLineOption &NullOption();
QString PathsHelp();  // the words on PATH... and "-" of the verb's help
// inv.args with "-" replaced by the paths standard input lists (read once, at the first "-"); a
// standard input that cannot be read is warned of and sets `status` to ExitSomeFailed.
QStringList CliPaths(CliInvocation &inv, int &status);
// Calls `each` for the books of inv.args in order ("-" read from standard input once, when it
// comes). A path that gives no book (missing, neither a book nor an archive, an archive that
// cannot be read) is warned of and the others go on; then the result is ExitSomeFailed.
struct TBookInput;
int ForEachBookInput(CliInvocation &inv, const std::function<void(const TBookInput &)> &each, bool tree = false);

// --journal-dir DIR of the verbs that write or read run journals, and the folder it names
// (default: the journal folder in the per-user state folder).
const QCommandLineOption &JournalDirOption();
QString CliJournalFolder(const CliInvocation &inv);
