/*
 * Shows a modal information box with OK and, if asked, a second button; the answer is Query only
 * when that button closed the box.
 */
#include "NothingTicked.h"

#include <QMessageBox>
#include <QPushButton>

TNothingTickedAnswer SayNothingTicked(QWidget *owner, bool offerQuery)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Orvane"),
                    QStringLiteral("Не отмечено ни одной книги. Отметьте в списке книги, "
                                   "которые нужно обработать, и запустите обработку снова."),
                    QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("NothingTickedBox"));
    QPushButton *query = nullptr;
    if (offerQuery) {
        query = box.addButton(QStringLiteral("Настроить"), QMessageBox::ActionRole);
        query->setObjectName(QStringLiteral("btnSets"));
    }
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // Any other way of closing the box answers Ok; when no query button was added, `query` is null
    // and cannot match.
    return query && box.clickedButton() == query ? TNothingTickedAnswer::Query : TNothingTickedAnswer::Ok;
}
