/*
 * Builds page "Прочие" and maps its two editable lists to item indexes: Load shows a stored index,
 * and Store turns each list's text back into an index with ComboItemIndex.
 */
#include "TabOther.h"

#include "Help.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QComboBox *TypedList(const QString &objectName, const QStringList &items, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    // Editable with NoInsert: the user may type, but typed text never becomes a new item, so the
    // indexes stay those of the fixed lists.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}

void ShowIndex(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    // Clears the field as well, so a stored -1 shows an empty field rather than leftover text.
    if (index < 0)
        combo->setEditText(QString());
}
}  // namespace

// MatchFixedString compares whole texts without regard to case: "HTML" in the conversion list
// gives 1, and "doc" gives -1.
int ComboItemIndex(const QComboBox *combo) { return combo->findText(combo->currentText(), Qt::MatchFixedString); }

TTabOther::TTabOther(QWidget *parent)
    : TSettingPage(QStringLiteral("tabOther"), QStringLiteral("Прочие"), QStringLiteral("btnHelpD"), hcSettingOther,
                   parent)
{
    lblOtherA = RowLabel(QStringLiteral("lblOtherA"), QStringLiteral("Преобразовать fb2 в ..."));
    cbConvertType =
        TypedList(QStringLiteral("cbConvertType"),
                  {QStringLiteral("txt"), QStringLiteral("html"), QStringLiteral("rtf"), QStringLiteral("epub")}, this);
    AddRow(lblOtherA, cbConvertType);
    lblOtherB = RowLabel(QStringLiteral("lblOtherB"), QStringLiteral("Уровень сжатия"));
    cbZipLevel = TypedList(QStringLiteral("cbZipLevel"),
                           {QStringLiteral("Нормальное"), QStringLiteral("Максимальное"), QStringLiteral("Быстрое"),
                            QStringLiteral("Без сжатия")},
                           this);
    AddRow(lblOtherB, cbZipLevel);
    chkCheckUpdates =
        CheckBox(QStringLiteral("chkCheckUpdates"), QStringLiteral("Проверять обновления при запуске"), this);
    Body()->addWidget(chkCheckUpdates);
    chkSkipPresent = CheckBox(QStringLiteral("chkSkipPresent"),
                              QStringLiteral("Не размещать книгу, которая уже есть в папке вывода"), this);
    Body()->addWidget(chkSkipPresent);
    Body()->addStretch(1);
    // Typing changes a list's text without choosing an item, so every text change is reported as
    // Changed.
    for (QComboBox *combo : {cbConvertType, cbZipLevel})
        connect(combo, &QComboBox::currentTextChanged, this, &TSettingPage::Changed);
}

void TTabOther::Load(const TAppSettings &settings)
{
    ShowIndex(cbConvertType, settings.ConvertType);
    // Index values follow the order of the items above: in the compression list, 0 is "Нормальное"
    // and 3 is "Без сжатия".
    ShowIndex(cbZipLevel, settings.ZipLevel);
    chkCheckUpdates->setChecked(settings.CheckUpdates);
    chkSkipPresent->setChecked(settings.SkipPresent);
}

void TTabOther::Store(TAppSettings &settings) const
{
    settings.ConvertType = ComboItemIndex(cbConvertType);
    settings.ZipLevel = ComboItemIndex(cbZipLevel);
    settings.CheckUpdates = chkCheckUpdates->isChecked();
    settings.SkipPresent = chkSkipPresent->isChecked();
}
