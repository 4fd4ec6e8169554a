#pragma once
// An edit box with a small button at its right end (the settings' folder, file and pattern
// fields, the clear button of the pattern editors). The box is an ordinary line edit; the
// button takes no focus, so pressing it keeps the caret and the selection of the text.

#include <QLineEdit>

class QToolButton;

class TButtonedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TButtonedEdit(QWidget *parent = nullptr);

    QToolButton *RightButton() const { return m_button; }
    // The button shows this picture, square, at 16 pixels, instead of the narrow "…".
    void SetButtonIcon(const QIcon &icon);
    // A field of a path: its whole text is its tooltip, and a path put in shows its start (the
    // tail alone rarely says which folder it is).
    void SetPathField();
    void SetPath(const QString &path);

signals:
    void RightButtonClick();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    int ButtonWidth() const;

    QToolButton *m_button;
    bool m_square = false;
};
