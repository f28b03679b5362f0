#include "Unit2.h"

#include "Forms.h"
#include "Unit1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

using namespace kestor::ui;

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Ошибка!"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(368, 117);
    setBackground(this, ActiveBorder);
    setFont(sansFont(10));

    Label1 = place(new QLabel(QStringLiteral("Ошибка ввода данных. "), this), 33, 7, 323, 32);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(arialFont(27, true));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColour(Label1, Qt::red);

    Label3 = place(new QLabel(QStringLiteral("Проверьте введённые данные, пожалуйста."), this), 20, 46, 337, 20);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(sansFont(16));
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColour(Label3, Qt::black);

    Button1 = place(new QPushButton(QStringLiteral("Вернуться"), this), 59, 72, 247, 33);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(sansFont(15));
    connect(Button1, &QPushButton::clicked, this, [this] { runHandler([this] { Button1Click(Button1); }); });
}

void TForm2::Button1Click(QObject*) { hide(); }

void TForm2::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        QRect owner;
        if (Form1 != nullptr)
            owner = Form1->frameGeometry();
        else if (const QScreen* screen = QGuiApplication::primaryScreen())
            owner = screen->availableGeometry();
        if (owner.isValid())
            move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    QWidget::showEvent(event);
}
