/*
 * Gathers the command line's book inputs. CliPaths expands "-" into paths read from standard
 * input. ForEachBookInput turns each path into books, calls `each` for every book in order and
 * warns about what cannot be read. Any failure sets the status to ExitSomeFailed, and nothing sets
 * it back.
 */
#include "Verb.h"

#include "globals/Errors.h"
#include "list/BookInputs.h"
#include "zip/ZipArchive.h"

#include <QFile>

const QCommandLineOption &NullOption()
{
    static const QCommandLineOption option(
        {QStringLiteral("0"), QStringLiteral("null")},
        QStringLiteral("The paths on standard input (\"-\") end in NUL bytes, as find -print0 writes them."));
    return option;
}

QString PathsHelp()
{
    return QStringLiteral("Books (.fb2), archives (.zip, .fbz; every FB2 entry, named ARCHIVE#ENTRY) and folders "
                          "(their .fb2 files). \"-\" reads the paths from standard input, one per line or "
                          "NUL-terminated.");
}

QStringList CliPaths(CliInvocation &inv, int &status)
{
    QStringList paths;
    bool stdinRead = false;
    for (const QString &arg : inv.args) {
        if (arg != QLatin1String("-")) {
            paths.append(arg);
            continue;
        }
        // Standard input is read at most once; a second "-" adds nothing.
        if (stdinRead)
            continue;
        stdinRead = true;
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            inv.Warn(QStringLiteral("standard input cannot be read"));
            status = ExitSomeFailed;
            continue;
        }
        paths += SplitPathList(in.readAll(), inv.parser.isSet(NullOption()));
    }
    return paths;
}

int ForEachBookInput(CliInvocation &inv, const std::function<void(const TBookInput &)> &each, bool tree)
{
    int status = ExitOk;
    TZipArchive zip;
    for (const QString &path : CliPaths(inv, status)) {
        QList<TBookInput> books;
        QList<TSourceFailure> failures;
        try {
            // One TZipArchive serves every path. If this call throws, books stays empty, but the
            // loop below still tells any failures already held.
            books = PathBookInputs(path, zip, tree, failures);
        } catch (const EOrvane &e) {
            inv.Warn(e.Message());
            status = ExitSomeFailed;
        }
        // Each book in turn, an archive that cannot be read told in its place among them.
        qsizetype told = 0;
        // i runs up to books.size() so that failures placed after the last book are told too. With
        // 3 books and a failure at RowsBefore 1, the warning comes after book 0 and before book 1.
        for (qsizetype i = 0; i <= books.size(); ++i) {
            for (; told < failures.size() && failures[told].RowsBefore <= i; ++told) {
                inv.Warn(failures[told].Row.Message);
                status = ExitSomeFailed;
            }
            if (i < books.size())
                each(books[i]);
        }
    }
    return status;
}
