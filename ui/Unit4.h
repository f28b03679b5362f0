#pragma once
// Help window: shows Help.txt, which the main window's Help command loads
// into its pane each time.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* Button1;

    // "Back": hides the window; the pane keeps its text.
    void Button1Click(QObject* Sender);
};

extern TForm4* Form4;
