/*
 * Page "Папки" has two path fields, one for processed books and one for books that fail
 * validation. Load puts the stored folders into the fields, and Store writes the field text back
 * as typed.
 */
#include "TabFolder.h"

#include "ButtonEdit.h"
#include "Help.h"

#include <QLabel>
#include <QVBoxLayout>

TTabFolder::TTabFolder(QWidget *parent)
    : TSettingPage(QStringLiteral("tabFolder"), QStringLiteral("Папки"), QStringLiteral("btnHelpB"), hcSettingFolders,
                   parent)
{
    lblFolderA = RowLabel(QStringLiteral("lblFolderA"), QStringLiteral("Папка для обработанных файлов"));
    btnedEndDir = ButtonedEdit(QStringLiteral("btnedEndDir"));
    btnedEndDir->SetPathField();
    AddRow(lblFolderA, btnedEndDir);
    lblFolderB = RowLabel(QStringLiteral("lblFolderB"), QStringLiteral("Папка для невалидных файлов"));
    btnedBadDir = ButtonedEdit(QStringLiteral("btnedBadDir"));
    btnedBadDir->SetPathField();
    AddRow(lblFolderB, btnedBadDir);
    Body()->addStretch(1);
}

void TTabFolder::Load(const TAppSettings &settings)
{
    btnedEndDir->SetPath(settings.EndDir);
    btnedBadDir->SetPath(settings.BadDir);
}

void TTabFolder::Store(TAppSettings &settings) const
{
    // The text is stored as it stands, an empty field included; nothing here checks that the
    // folder exists.
    settings.EndDir = btnedEndDir->text();
    settings.BadDir = btnedBadDir->text();
}
