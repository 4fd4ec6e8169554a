/*
 * Turns an error into what the user sees: the text is given a closing full stop, then shown in a
 * modal box, or written to standard error once a signal is closing the windows.
 * CurrentExceptionText rethrows the exception in flight to take its text, so RunCommand can show
 * any error.
 */
#include "AppErrors.h"

#include "CloseOnSignal.h"
#include "globals/Errors.h"

#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <new>

QString ErrorBoxText(const QString &message)
{
    // "Done" becomes "Done."; "a, b," stays as it is, as ',' sorts below '.'.
    if (message.isEmpty() || message.back() <= QLatin1Char('.'))
        return message;
    return message + QLatin1Char('.');
}

void ShowErrorBox(QWidget *parent, const QString &message)
{
    if (ClosingOnSignal()) {
        // A box would hold the end of the session up: the text goes where a log-out keeps it.
        std::fputs(qPrintable(QStringLiteral("orvane: ") + ErrorBoxText(message) + u'\n'), stderr);
        std::fflush(stderr);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Orvane"), ErrorBoxText(message), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

QString CurrentExceptionText()
{
    try {
        throw;
    } catch (const EOrvane &e) {
        return e.Message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
