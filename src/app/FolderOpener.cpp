/*
 * Shows a folder in the file manager through xdg-open when it is found on the path, and otherwise
 * through the desktop services. Failure is judged differently on each path: the desktop services
 * answer at once, while xdg-open runs detached from the caller and is judged by how it exits.
 * Either failure puts the folder on the clipboard and shows a modal box.
 */
#include "FolderOpener.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace {

void SayNotShown(QWidget *owner, const QString &folder)
{
    // The path goes on the clipboard before the box opens, so it is there while the box is shown.
    QGuiApplication::clipboard()->setText(folder);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Orvane"), FolderNotShownText(folder), QMessageBox::Ok,
                    owner);
    box.setObjectName(QStringLiteral("FolderNotShownBox"));
    box.exec();
}

}  // namespace

QString FolderNotShownText(const QString &folder)
{
    return QStringLiteral("Не удалось показать папку: в системе не настроен файловый менеджер.\n%1\n"
                          "Путь к папке скопирован в буфер обмена.")
        .arg(folder);
}

void OpenFolderOrSay(QWidget *owner, const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        // Without xdg-open only the desktop services' answer tells whether the folder could be
        // shown.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path + QLatin1Char('/'))))
            SayNotShown(owner, path);
        return;
    }
    // xdg-open says by its exit status whether anything could show the folder; the desktop
    // services only say whether xdg-open started.
    // The application's, not the owner's: closing the owner must not stop the file manager.
    auto *opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(xdgOpen);
    opener->setArguments({path});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    // The owner may be gone by the time xdg-open ends; the box is then skipped.
    const QPointer<QWidget> guard(owner);
    // Each outcome frees the process with deleteLater, from within its own signal.
    const auto failed = [opener, guard, path] {
        opener->deleteLater();
        if (guard)
            SayNotShown(guard, path);
    };
    // Only a normal exit with status 0 counts as shown; a crash or any other status shows the box.
    QObject::connect(opener, &QProcess::finished, opener, [opener, failed](int code, QProcess::ExitStatus how) {
        if (how == QProcess::NormalExit && code == 0)
            opener->deleteLater();
        else
            failed();
    });
    // A process that fails to start sends no finished signal, so this is the only way that failure
    // reaches the box.
    QObject::connect(opener, &QProcess::errorOccurred, opener, [failed](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            failed();
    });
    opener->start();
}
