/*
 * Starts orvane-cli, or another program, as a child process and returns its exit code, standard
 * output and standard error, decoded as UTF-8, in a CliResult. Each public overload fills in a
 * default, the built binary or the inherited environment, and all of them end in Run, which also
 * feeds standard input when one is given.
 */
#include "CliRunner.h"

#include <QProcess>

CliResult RunCli(const QStringList &args) { return RunCli(args, QStringLiteral(ORVANE_BIN_DIR "/orvane-cli")); }

CliResult RunCli(const QStringList &args, const QString &program)
{
    return RunCli(args, program, QProcessEnvironment::systemEnvironment());
}

namespace {

// The input is written and then the write channel is closed, so a program reading "-" sees the end
// of input instead of waiting until the timeout.
CliResult Run(const QStringList &args, const QString &program, const QProcessEnvironment &env, const QByteArray *input)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (input) {
        p.write(*input);
        p.closeWriteChannel();
    }
    // A child that runs past 30 seconds ends the whole test program through qFatal instead of
    // returning a result.
    if (!p.waitForFinished(30000))
        qFatal("%s did not finish", qPrintable(program));
    // A crash reports status -1, so a crash cannot pass for any expected exit code.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

CliResult RunCli(const QStringList &args, const QString &program, const QProcessEnvironment &env)
{
    return Run(args, program, env, nullptr);
}

CliResult RunCliWithInput(const QStringList &args, const QByteArray &input)
{
    return Run(args, QStringLiteral(ORVANE_BIN_DIR "/orvane-cli"), QProcessEnvironment::systemEnvironment(), &input);
}
