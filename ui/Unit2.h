#pragma once
// Input-error window: told to the user when a generation run finds its
// parameters invalid. Frameless, centred on the main window when shown.
#include <QLabel>
#include <QPushButton>
#include <QWidget>

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label3;
    QPushButton* Button1;

    // "Вернуться": hides the window and does nothing else.
    void Button1Click(QObject* Sender);

protected:
    // Every time the window becomes visible it is centred on the main window.
    void showEvent(QShowEvent* event) override;
};

extern TForm2* Form2;
