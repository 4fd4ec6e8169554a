/*
 * A line edit with a tool button drawn over its right end: the text margin keeps the text out from
 * under the button, and each resize puts the button back inside the frame. After SetButtonIcon the
 * button is square, as wide as the box's inner height.
 */
#include "ButtonEdit.h"

#include <QIcon>
#include <QStyle>
#include <QToolButton>

namespace {
constexpr int kButtonWidth = 15;
}

TButtonedEdit::TButtonedEdit(QWidget *parent) : QLineEdit(parent), m_button(new QToolButton(this))
{
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setAutoRaise(true);
    m_button->setText(QStringLiteral("…"));
    // One pixel beyond the button keeps the caret off its edge.
    setTextMargins(0, 0, kButtonWidth + 1, 0);
    connect(m_button, &QToolButton::clicked, this, &TButtonedEdit::RightButtonClick);
}

void TButtonedEdit::SetButtonIcon(const QIcon &icon)
{
    m_square = true;
    m_button->setText(QString());
    m_button->setIcon(icon);
    m_button->setIconSize(QSize(16, 16));
    setTextMargins(0, 0, ButtonWidth() + 1, 0);
}

void TButtonedEdit::SetPathField()
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { setToolTip(text); });
}

void TButtonedEdit::SetPath(const QString &path)
{
    setText(path);
    setCursorPosition(0);
}

int TButtonedEdit::ButtonWidth() const
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // A square button is as wide as the box is high, less both frames, and never below 15: height
    // 24, frame 2 gives 20.
    return m_square ? qMax(kButtonWidth, qMax(height(), sizeHint().height()) - 2 * frame) : kButtonWidth;
}

void TButtonedEdit::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int side = ButtonWidth();
    // Margins are set again only when the width changed, since a square button follows the height.
    if (textMargins().right() != side + 1)
        setTextMargins(0, 0, side + 1, 0);
    m_button->setGeometry(width() - frame - side, frame, side, height() - 2 * frame);
}
