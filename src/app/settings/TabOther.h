#pragma once
// Page "Прочие": the format of the conversion, the compression of packed books (each list
// also takes typed text; text that matches none of its items is stored as -1), whether a book
// the output folder holds already is placed, and whether the program asks its site for a new
// version at start.

#include "SettingPage.h"

class QCheckBox;
class QComboBox;

class TTabOther : public TSettingPage {
    Q_OBJECT
public:
    explicit TTabOther(QWidget *parent = nullptr);
    void Load(const TAppSettings &settings) override;
    void Store(TAppSettings &settings) const override;

    QLabel *lblOtherA, *lblOtherB;
    QComboBox *cbConvertType, *cbZipLevel;
    QCheckBox *chkSkipPresent, *chkCheckUpdates;
};

// The item a list's text names (letters in any case), or -1 when it names none.
int ComboItemIndex(const QComboBox *combo);
