// orvane-cli: the core's operations from the command line, for scripts, batch runs and benchmarks.

#include "Verb.h"

#include "config/Folders.h"
#include "globals/ProcessMemory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {
// A function-local static, so verbs registering from static objects in other files find it already
// constructed, whatever order those files are initialised in.
QList<CliVerb> &registry()
{
    static QList<CliVerb> verbs;
    return verbs;
}

// Lists every registered verb in the order it registered, with its name padded to 10 columns
// before the summary.
void printOverview(QTextStream &s)
{
    s << "Usage: orvane-cli VERB [--config FILE] [OPTIONS] ARGS...\n"
         "       orvane-cli --version\n\nVerbs:\n";
    for (const CliVerb &v : CliVerbs())
        s << "  " << v.name.leftJustified(10) << v.summary << "\n";
    s << "\nRun 'orvane-cli VERB --help' for the options of a verb.\n";
}

// The parser's help names the executable in its usage line; ours names the verb as well.
QString verbHelp(const QCommandLineParser &parser, const CliVerb &verb)
{
    // The parser's first line is its usage line. Everything from its line feed on is kept, so only
    // that line is replaced. For example, verb "convert" with positional "PATH..." gives "Usage:
    // orvane-cli convert [options] PATH...", followed by the parser's option list.
    QString text = parser.helpText();
    const qsizetype lineEnd = text.indexOf(u'\n');
    QString usage = QStringLiteral("Usage: orvane-cli ") + verb.name + QStringLiteral(" [options]");
    if (!verb.positional.isEmpty())
        usage += u' ' + verb.positional;
    return usage + text.mid(lineEnd);
}
}  // namespace

CliVerbRegistration::CliVerbRegistration(CliVerb verb) { registry().append(std::move(verb)); }
const QList<CliVerb> &CliVerbs() { return registry(); }

void CliInvocation::Warn(const QString &text)
{
    // Flushing standard output first keeps the warning after the lines already printed when both
    // streams go to the same terminal or file.
    out.flush();
    QString message = text;
    message.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    err << "orvane-cli " << verb << ": " << message << '\n';
    err.flush();
}

int main(int argc, char *argv[])
{
    KeepFreedMemory();
    QCoreApplication app(argc, argv);
    SetUpFolders();
    QTextStream out(stdout), err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    QStringList args = app.arguments();
    // No verb at all is a usage error, so the overview goes to standard error rather than standard
    // output.
    if (args.size() < 2) {
        printOverview(err);
        return ExitUsage;
    }
    const QString verbName = args.at(1);
    if (verbName == QLatin1String("--help") || verbName == QLatin1String("-h")) {
        printOverview(out);
        return ExitOk;
    }
    if (verbName == QLatin1String("--version")) {
        out << "orvane-cli " << ORVANE_VERSION << "\n";
        return ExitOk;
    }
    // The loop has no break, so if two verbs share a name, the last one registered wins.
    const CliVerb *verb = nullptr;
    for (const CliVerb &v : CliVerbs())
        if (v.name == verbName)
            verb = &v;
    if (!verb) {
        err << "orvane-cli: unknown verb '" << verbName << "'\n\n";
        printOverview(err);
        return ExitUsage;
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(verb->summary);
    // ParseAsOptions lets options follow the paths, e.g. "convert a.fb2 --to txt".
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption config(
        QStringLiteral("config"),
        QStringLiteral("Settings file (default: the window's config.ini, beside the program or in ~/.config/orvane/)."),
        QStringLiteral("FILE"));
    parser.addOption(help);
    parser.addOption(config);
    if (verb->addOptions)
        verb->addOptions(parser);
    if (!verb->positional.isEmpty())
        parser.addPositionalArgument(verb->positional, verb->argumentsHelp, verb->positional);

    // The verb is taken out of the arguments so the parser sees only its options and positionals.
    // The first argument, which the parser treats as the program, becomes "orvane-cli VERB".
    args.removeAt(1);
    args[0] = QStringLiteral("orvane-cli ") + verb->name;
    const bool parsed = parser.parse(args);
    // --help counts only when the rest parsed; a bad option gives the parser's error plus the help
    // on standard error instead.
    if (parsed && parser.isSet(help)) {
        out << verbHelp(parser, *verb);
        return ExitOk;
    }
    // minArgs counts positional arguments only; a verb registered with 0 may run with none.
    if (!parsed || parser.positionalArguments().size() < verb->minArgs) {
        err << "orvane-cli " << verb->name << ": " << (parsed ? QStringLiteral("missing argument") : parser.errorText())
            << "\n\n"
            << verbHelp(parser, *verb);
        return ExitUsage;
    }

    const QString configPath = parser.isSet(config) ? parser.value(config) : ConfigIniPath();
    // A settings file named but not there would run with the defaults, books going to the
    // default folders: the user meant other settings.
    if (parser.isSet(config) && !QFileInfo::exists(configPath)) {
        err << "orvane-cli " << verb->name << ": settings file \"" << configPath << "\" not found\n";
        return ExitUsage;
    }
    // The positional arguments are copied into inv.args, while the parser and both streams are
    // held by reference and outlive the verb's run.
    CliInvocation inv{verb->name, parser, parser.positionalArguments(), configPath, out, err};
    const int status = verb->run(inv);
    // The streams are buffered, so they are flushed before the verb's status becomes the exit
    // status.
    out.flush();
    err.flush();
    return status;
}
