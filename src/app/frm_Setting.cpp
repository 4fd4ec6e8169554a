/*
 * Builds the settings dialog: four TSettingPage pages in a QStackedWidget, kept in step with a
 * tree of four nodes by index, and a hint panel. All pages load from and store into one
 * TAppSettings. ShowSettings pushes a value into every page; ControlSettings gathers one, starting
 * from the defaults; and each page's Changed signal refreshes the name preview from the gathered
 * value. config.ini is read once in FormCreate, and any problems are kept to be shown once the
 * dialog is visible; it is written only by OK. Templates are read into or written from the
 * controls, and the reset deletes config.ini and shows the defaults. The log-file and template
 * choices share one save dialog, which remembers the last name.
 */
#include "frm_Setting.h"

#include "AppErrors.h"
#include "ButtonEdit.h"
#include "Help.h"
#include "OpenDialogs.h"
#include "config/Folders.h"
#include "config/IniFile.h"
#include "config/SettingsFile.h"
#include "frm_Name.h"
#include "frm_Sort.h"
#include "globals/Errors.h"
#include "settings/HintPanel.h"
#include "settings/NamePreview.h"
#include "settings/TabFolder.h"
#include "settings/TabGeneral.h"
#include "settings/TabOther.h"
#include "settings/TabPattern.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The title of both the template open and save dialogs.
const QString kTemplateTitle = QStringLiteral("Файл настроек");

void ShowProblems(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Настройки"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("SettingsProblemBox"));
    box.exec();
}

}  // namespace

TfrmSetting::TfrmSetting(QWidget *owner) : TProgramDialog(owner)
{
    setObjectName(QStringLiteral("frmSetting"));
    setWindowTitle(QStringLiteral("Настройки"));
    CreateParts();
    FormCreate();
}

TfrmSetting::~TfrmSetting() = default;

void TfrmSetting::CreateParts()
{
    TV = new QTreeWidget(this);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setFixedWidth(230);
    TV->setHeaderHidden(true);
    TV->setRootIsDecorated(false);
    TV->setColumnCount(1);

    SettingPControl = new QStackedWidget(this);
    SettingPControl->setObjectName(QStringLiteral("SettingPControl"));
    tabGeneral = new TTabGeneral;
    tabFolder = new TTabFolder;
    tabPattern = new TTabPattern;
    tabOther = new TTabOther;
    // The order here must match the nodes added below: tree node i, stack page i and m_pages[i]
    // are the same page.
    m_pages = {tabGeneral, tabFolder, tabPattern, tabOther};
    for (TSettingPage *page : m_pages) {
        SettingPControl->addWidget(page);
        connect(page, &TSettingPage::Changed, this, &TfrmSetting::UpdatePreview);
        // Each help button passes itself, and ShowContextHelp finds its page by that button.
        connect(page->btnHelp, &QToolButton::clicked, this, [this, page] { ShowContextHelp(page->btnHelp); });
    }
    for (const QString &node :
         {QStringLiteral("Основное"), QStringLiteral("Папки"), QStringLiteral("Шаблоны"), QStringLiteral("Прочие")})
        TV->addTopLevelItem(new QTreeWidgetItem(TV, {node}));

    pnHint = new THintPanel(this);

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(3);
    right->addWidget(SettingPControl, 1);
    right->addWidget(pnHint);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(4);
    top->addWidget(TV);
    top->addLayout(right, 1);

    btnOK = DialogButton(QStringLiteral("OK"), QStringLiteral("btnOK"), this);
    btnCancel = DialogButton(QStringLiteral("Отмена"), QStringLiteral("btnCancel"), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addWidget(ButtonPanel(this, {btnOK}, btnCancel));
    setFixedSize(700, 453);

    // The two signals set each other's widget. SettingPControlChange sets the tree only when its
    // node differs, which ends the round trip.
    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { TVChange(node); });
    connect(SettingPControl, &QStackedWidget::currentChanged, this, &TfrmSetting::SettingPControlChange);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // The result is OK before the keys are written, so a refused write still closes the
        // dialog with OK (after the error box), and the caller reloads what was written.
        setResult(mrOk);
        RunCommand(this, [this] { btnOKClick(); });
        done(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(tabGeneral->btnLoadSetting, &QPushButton::clicked, this,
            [this] { RunCommand(this, [this] { LoadTemplate(); }); });
    connect(tabGeneral->btnSaveSetting, &QPushButton::clicked, this,
            [this] { RunCommand(this, [this] { SaveTemplate(); }); });
    connect(tabGeneral->btnReset, &QPushButton::clicked, this,
            [this] { RunCommand(this, [this] { btnResetClick(); }); });
    connect(tabGeneral->btnedLogFile, &TButtonedEdit::RightButtonClick, this, &TfrmSetting::LoadLogFile);
    for (TButtonedEdit *folder : {tabFolder->btnedEndDir, tabFolder->btnedBadDir})
        connect(folder, &TButtonedEdit::RightButtonClick, this, [this, folder] { LoadDirectory(folder); });
    for (TButtonedEdit *pattern : {tabPattern->btnedName, tabPattern->btnedSort})
        connect(pattern, &TButtonedEdit::RightButtonClick, this, [this, pattern] { ShowPatternForm(pattern); });
}

void TfrmSetting::FormCreate()
{
    // The pages have no tabs: the tree is the one way to them, node i showing page i.
    LoadSetting();
    pnHint->WatchControls(this);
}

void TfrmSetting::ShowSettings(const TAppSettings &settings)
{
    for (TSettingPage *page : m_pages)
        page->Load(settings);
    UpdatePreview();
}

TAppSettings TfrmSetting::ControlSettings() const
{
    // Starting from the defaults means that any setting no page stores comes out as its default,
    // not as the value that was loaded.
    TAppSettings settings = DefaultAppSettings();
    for (const TSettingPage *page : m_pages)
        page->Store(settings);
    return settings;
}

void TfrmSetting::LoadSetting()
{
    const QString config = ConfigIniPath();
    const TSettingsFileRead read = ReadDialogSettings(config);
    // read.Page selects both the stack page and the tree node. For example, Page 2 shows
    // "Шаблоны".
    SettingPControl->setCurrentIndex(read.Page);
    TV->setCurrentItem(TV->topLevelItem(read.Page));
    ShowSettings(read.Settings);
    // Kept so that showEvent can report the problems once; an empty string means there is nothing
    // to say.
    m_loadProblems = read.Problems.isEmpty() ? QString() : SettingsProblemsText(config, read.Problems, true);
}

void TfrmSetting::SaveSetting()
{
    // The current page index is written with the settings, and LoadSetting reopens the dialog on
    // that page.
    WriteDialogSettings(TIniFile(ConfigIniPath()), ControlSettings(), SettingPControl->currentIndex());
}

void TfrmSetting::btnOKClick() { SaveSetting(); }

void TfrmSetting::btnResetClick()
{
    // The controls show the defaults even when the file could not be deleted: OK writes them.
    QString failure;
    try {
        // An EOrvane from the deletion is held, so the defaults are still shown, and is thrown
        // again afterwards for RunCommand to report.
        DeleteConfigFile(ConfigIniPath());
    } catch (const EOrvane &e) {
        failure = e.Message();
    }
    ShowSettings(DefaultAppSettings());
    if (!failure.isEmpty())
        throw EOrvane(failure);
}

void TfrmSetting::LoadTemplate()
{
    QFileDialog dlgOpen(this, kTemplateTitle, UserDir, QStringLiteral("Файлы настроек (*.orv)"));
    dlgOpen.setObjectName(QStringLiteral("dlgOpen"));
    SpeakRussian(dlgOpen);
    dlgOpen.setFileMode(QFileDialog::ExistingFile);
    dlgOpen.setAcceptMode(QFileDialog::AcceptOpen);
    if (dlgOpen.exec() != QDialog::Accepted || dlgOpen.selectedFiles().isEmpty())
        return;
    const QString file = dlgOpen.selectedFiles().constFirst();
    // The controls' current settings are passed to the read. The controls change only if the file
    // was read, while its problems are reported in either case.
    const TSettingsFileRead read = ReadSettingsTemplate(file, ControlSettings());
    if (read.FileRead)
        ShowSettings(read.Settings);
    if (!read.Problems.isEmpty())
        ShowProblems(this, SettingsProblemsText(file, read.Problems, read.FileRead));
}

QFileDialog &TfrmSetting::SaveDialog(const QString &title, const QString &filter, const QString &suffix)
{
    // Created once and parented to the dialog. Later calls reuse it, so folder and file name carry
    // over between the log and the template.
    if (!m_saveDialog) {
        m_saveDialog = new QFileDialog(this, title, UserDir);
        m_saveDialog->setObjectName(QStringLiteral("dlgSave"));
        SpeakRussian(*m_saveDialog);
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_saveDialog->setFileMode(QFileDialog::AnyFile);
        // A template updates its keys and keeps the rest; the log is written anew by each run.
        m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite);
    }
    // Title, filter and suffix are set again on every call, because the log and the template share
    // the same dialog.
    m_saveDialog->setWindowTitle(title);
    m_saveDialog->setNameFilter(filter);
    m_saveDialog->setDefaultSuffix(suffix);
    // The name chosen last, for the log or the template, is where the dialog starts again.
    if (!m_lastSaveName.isEmpty())
        m_saveDialog->selectFile(m_lastSaveName);
    return *m_saveDialog;
}

void TfrmSetting::SaveTemplate()
{
    QFileDialog &dlgSave = SaveDialog(kTemplateTitle, QStringLiteral("Файл настроек(*.orv)"), QStringLiteral("orv"));
    if (dlgSave.exec() != QDialog::Accepted || dlgSave.selectedFiles().isEmpty())
        return;
    // Remembered so that the next save dialog, for either purpose, starts at this name.
    m_lastSaveName = dlgSave.selectedFiles().constFirst();
    WriteSettingsTemplate(m_lastSaveName, ControlSettings());
}

void TfrmSetting::LoadLogFile()
{
    QFileDialog &dlgSave =
        SaveDialog(QStringLiteral("Файл лога"), QStringLiteral("Файл лога(*.txt)"), QStringLiteral("txt"));
    if (dlgSave.exec() != QDialog::Accepted || dlgSave.selectedFiles().isEmpty())
        return;
    m_lastSaveName = dlgSave.selectedFiles().constFirst();
    // Only the edit is filled here; the file itself is not touched.
    tabGeneral->btnedLogFile->SetPath(m_lastSaveName);
}

void TfrmSetting::LoadDirectory(TButtonedEdit *sender)
{
    // An empty result means no folder was chosen, and the edit keeps its text.
    const QString folder = AskBookFolder(this);
    if (!folder.isEmpty())
        sender->SetPath(folder);
}

void TfrmSetting::ShowPatternForm(TButtonedEdit *sender)
{
    // The editor opens on the edit's text. The new text is copied back only when the editor closes
    // with mrOk.
    if (sender == tabPattern->btnedName) {
        TfrmName editor(this);
        editor.edtNName->setText(sender->text());
        if (editor.exec() == TfrmName::mrOk)
            sender->setText(editor.edtNName->text());
    } else if (sender == tabPattern->btnedSort) {
        TfrmSort editor(this);
        editor.edtSDir->setText(sender->text());
        if (editor.exec() == TfrmSort::mrOk)
            sender->setText(editor.edtSDir->text());
    }
}

void TfrmSetting::TVChange(QTreeWidgetItem *node)
{
    // A null or foreign node gives -1, and the page then stays as it is.
    const int page = TV->indexOfTopLevelItem(node);
    if (page >= 0)
        SettingPControl->setCurrentIndex(page);
}

void TfrmSetting::SettingPControlChange(int page)
{
    if (QTreeWidgetItem *node = TV->topLevelItem(page); node && TV->currentItem() != node)
        TV->setCurrentItem(node);
}

void TfrmSetting::ShowContextHelp(QObject *sender)
{
    // A sender that is no page's help button leaves the context at 0.
    int context = 0;
    for (const TSettingPage *page : m_pages)
        if (sender == page->btnHelp)
            context = page->HelpContext;
    ShowHelp(this, context);
}

void TfrmSetting::SetPreviewBook(const TListEntry &entry)
{
    // The preview works in a "preview/" subfolder of the temporary folder.
    tabPattern->Preview->SetEntry(entry, TempDir + QStringLiteral("preview/"));
}

// Every Changed signal gathers the settings from all pages again before the preview is redrawn.
void TfrmSetting::UpdatePreview() { tabPattern->Preview->Show(ControlSettings()); }

void TfrmSetting::showEvent(QShowEvent *e)
{
    TProgramDialog::showEvent(e);
    // m_shown limits the problem box to the first showing.
    if (!m_shown) {
        m_shown = true;
        // What config.ini held that could not be used is said over the dialog, once it is up.
        if (!m_loadProblems.isEmpty())
            QTimer::singleShot(0, this, [this] {
                if (isVisible())
                    ShowProblems(this, m_loadProblems);
            });
    }
}
