/*
 * Shows a hint for the settings control under the pointer. SettingHint maps a control's object
 * name to its text. WatchControls looks up each descendant of a root by name and installs the
 * panel as an event filter on those that have a hint. eventFilter then shows the hint on Enter or
 * MouseMove and clears it on Leave. WatchControls has to run after the controls exist and carry
 * their object names.
 */
#include "HintPanel.h"

#include <QEvent>
#include <QHash>
#include <QToolTip>

QString SettingHint(const QString &controlName)
{
    // Built once, on the first call. The keys are object names, so a control renamed without its
    // entry here loses its hint. Some label and field pairs share one text, so either of them
    // shows it.
    static const QHash<QString, QString> hints = {
        {QStringLiteral("btnLoadSetting"), QStringLiteral("Открыть файл с ранее сохраненными настройками")},
        {QStringLiteral("btnSaveSetting"), QStringLiteral("Сохранение текущих настроек в файл")},
        {QStringLiteral("btnReset"), QStringLiteral("Восстанавливает настройки по умолчанию")},
        {QStringLiteral("btnOK"), QStringLiteral("Сохраняет текущие настройки и закрывает окно")},
        {QStringLiteral("btnCancel"), QStringLiteral("Закрывает окно без сохранения настроек")},
        {QStringLiteral("chkValid"), QStringLiteral("Проверяет файл fb2 на соответствие стандарту")},
        {QStringLiteral("chkRename"), QStringLiteral("Переименовывает файлы в соответствии с шаблоном")},
        {QStringLiteral("chkSort"), QStringLiteral("Сортировка файлов по указанным правилам")},
        {QStringLiteral("chkConvert"), QStringLiteral("Конвертация fb2 файлов в другие форматы")},
        {QStringLiteral("chkPack"), QStringLiteral("Архивирование файлов в zip архив")},
        {QStringLiteral("chkInfoChange"),
         QStringLiteral("Информация о книге будет показываться при выборе. Если не отмечено - при нажатии на кнопку")},
        {QStringLiteral("chkSaveLog"), QStringLiteral("В файл лога записываются ошибки при валидации файла")},
        {QStringLiteral("chkTranslitDir"), QStringLiteral("Названия папок будут преобразованы в транслит")},
        {QStringLiteral("chkTranslitName"), QStringLiteral("Новые имена файлов будут преобразованы в транслит")},
        {QStringLiteral("chkGenreFull"),
         QStringLiteral("Названия жанров будут прописаны полностью. Т.е. вместо \"sf_fantasy\" - \"Фэнтези\"")},
        {QStringLiteral("chkLast"), QStringLiteral("В названии папки фамилия автора")},
        {QStringLiteral("chkFirst"), QStringLiteral("В названии папки имя автора")},
        {QStringLiteral("chkMiddle"), QStringLiteral("В названии папки отчество автора")},
        {QStringLiteral("chkSkipPresent"),
         QStringLiteral("Книга, точная копия или не более старая версия которой уже есть в папке вывода, остаётся на "
                        "месте. Более новая версия размещается, старая не трогается")},
        {QStringLiteral("btnedLogFile"), QStringLiteral("Выбор имени файла лога")},
        {QStringLiteral("btnedEndDir"), QStringLiteral("В эту папку будут перемещаться файлы после обработки")},
        {QStringLiteral("lblFolderA"), QStringLiteral("В эту папку будут перемещаться файлы после обработки")},
        {QStringLiteral("btnedBadDir"), QStringLiteral("Папка в которую попадают файлы не прошедшие валидацию")},
        {QStringLiteral("lblFolderB"), QStringLiteral("Папка в которую попадают файлы не прошедшие валидацию")},
        {QStringLiteral("btnedName"), QStringLiteral("Редактирование шаблона нового имени файла")},
        {QStringLiteral("lblPatternA"), QStringLiteral("Редактирование шаблона нового имени файла")},
        {QStringLiteral("btnedSort"), QStringLiteral("Редактирование порядка сортировки файлов")},
        {QStringLiteral("lblPatternB"), QStringLiteral("Редактирование порядка сортировки файлов")},
        {QStringLiteral("lblOtherA"), QStringLiteral("fb2 книги будут преобразованы в выбранный формат")},
        {QStringLiteral("lblOtherB"), QStringLiteral("Уровень сжатия файлов в zip архивах")},
        {QStringLiteral("chkCheckUpdates"),
         QStringLiteral("Через 10 секунд после запуска спросить сайт программы о новой версии. "
                        "Установленную из пакета программу обновляет менеджер пакетов")},
    };
    // An unknown name gives an empty string, which WatchControls takes to mean no hint.
    return hints.value(controlName);
}

THintPanel::THintPanel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("pnHint"));
    // A fixed 48 px height keeps the dialog's layout still as hints of different lengths come and
    // go.
    setFixedHeight(48);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(3);
    // The tooltip's colours, with a flat rounded border.
    const QPalette tip = QToolTip::palette();
    // The #pnHint selector relies on the object name set above, so the style applies to this label
    // alone.
    setStyleSheet(
        QStringLiteral("#pnHint { background-color: %1; color: %2; border: 1px solid %3; border-radius: 4px; }")
            .arg(tip.color(QPalette::ToolTipBase).name(), tip.color(QPalette::ToolTipText).name(),
                 tip.color(QPalette::Mid).name()));
}

void THintPanel::WatchControls(QWidget *root)
{
    // findChildren searches the whole tree below root, so controls inside group boxes and pages
    // are found too.
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const QString hint = SettingHint(w->objectName());
        if (hint.isEmpty())
            continue;
        // The hint text is kept in m_hints, so ViewHint needs no second lookup by name.
        m_hints.insert(w, hint);
        w->installEventFilter(this);
    }
}

// A sender missing from m_hints gives an empty string and so clears the panel.
void THintPanel::ViewHint(QObject *sender) { setText(m_hints.value(sender)); }

void THintPanel::ClearHint() { clear(); }

bool THintPanel::eventFilter(QObject *watched, QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
    // MouseMove sets the hint as well, so a hint cleared by a Leave comes back while the pointer
    // moves over a watched control.
    case QEvent::MouseMove: ViewHint(watched); break;
    case QEvent::Leave: ClearHint(); break;
    default: break;
    }
    // The panel's own cases consume nothing; the result is whatever QLabel's filter returns.
    return QLabel::eventFilter(watched, e);
}
