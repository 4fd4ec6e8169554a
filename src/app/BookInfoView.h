#pragma once
// The HTML view of the information panel (wb): shows a description page from its file, with
// pictures scaled down to the view's width so that a cover never needs a horizontal scroll bar.

#include <QTextBrowser>
#include <QTimer>

class TBookInfoView : public QTextBrowser {
    Q_OBJECT
public:
    explicit TBookInfoView(QWidget *parent = nullptr);

    // Shows the page of this path; an empty path leaves the view blank.
    void ShowPage(const QString &path);
    // Shows a plain text instead of a page (the reason a book has none).
    void ShowText(const QString &text);
    // The page shown; empty while the view is blank or shows a text.
    const QString &Page() const { return m_page; }
    // The box a picture is scaled down into: the view's width, and most of its height, so
    // that the title below a cover is in sight.
    QSize PictureBox() const;

    QVariant loadResource(int type, const QUrl &name) override;
    // Loads the page shown again; a blank view stays blank.
    void reload() override;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void Refit();

    QTimer m_refit;
    QSize m_fitted;
    // The page shown, empty when the view is blank: the browser keeps its last source even when
    // told to show none, and a reload would bring that page back.
    QString m_page;
};
