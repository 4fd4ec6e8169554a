/*
 * Gives the program's dialogs a common behaviour: they centre on their owner when shown, ignore
 * Escape, Return and Enter, and end with 2 when rejected. Buttons made here have a fixed size, are
 * never default, and sit in a bottom panel under a sunken line.
 */
#include "ProgramDialog.h"

#include "CentreOnOwner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Closing the window ends the dialog with 2 rather than QDialog's Rejected, which is 0.
void TProgramDialog::reject() { done(2); }

void TProgramDialog::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    // Accepting these keys here stops QDialog from turning them into reject() or a default-button
    // click.
    case Qt::Key_Enter: e->accept(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void TProgramDialog::showEvent(QShowEvent *e)
{
    CentreOnOwner(this);
    QDialog::showEvent(e);
}

QPushButton *DialogButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFixedSize(75, 25);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QWidget *ButtonPanel(QWidget *dialog, std::initializer_list<QPushButton *> left, QPushButton *right)
{
    auto *panel = new QWidget(dialog);
    panel->setObjectName(QStringLiteral("pnButtons"));
    auto *bevel = new QFrame(panel);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 4);
    // A layout inside another takes its spacing, and the panel's own is none: the buttons would
    // touch. They are set apart as the style sets push buttons apart.
    const int gap = dialog->style()->combinedLayoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                           Qt::Horizontal, nullptr, dialog);
    // A style that reports no spacing falls back on 6 pixels.
    buttons->setSpacing(gap > 0 ? gap : 6);
    for (QPushButton *b : left)
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(right);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bevel);
    layout->addLayout(buttons);
    // 33 pixels is the 25-pixel button plus 4 pixels of margin above and below, with the line's
    // height added.
    panel->setFixedHeight(33 + bevel->sizeHint().height());
    return panel;
}
