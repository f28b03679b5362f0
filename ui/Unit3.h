#pragma once
// About window: author, edition, and the program's web page and feedback
// mail address as links opened by the desktop.
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

// A label that reports a click (press and release on it) like a button.
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Label8;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    TClickLabel* Label7;
    QLabel* Label5;
    TClickLabel* Label6;
    QPushButton* Button1;

    // "Back": hides the window and does nothing else.
    void Button1Click(QObject* Sender);
    // The mail address: opens a new feedback message in the mail program.
    void Label6Click(QObject* Sender);
    // The web address: opens the program's web page in the browser.
    void Label7Click(QObject* Sender);

    // The fixed links the two labels open.
    static QUrl mailLink();
    static QUrl webLink();
};

extern TForm3* Form3;
