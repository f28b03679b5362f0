#include "Unit4.h"

#include "Forms.h"

using namespace kestor::ui;

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Help!!!"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(395, 284);
    move(201, 126);
    setBackground(this, ActiveBorder);
    setFont(sansFont(10));

    Memo1 = place(new QPlainTextEdit(this), 4, 7, 384, 241);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setAccessibleName(QStringLiteral("Справка"));

    Button1 = place(new QPushButton(QStringLiteral("Back"), this), 93, 254, 183, 20);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(sansFont(11));
    connect(Button1, &QPushButton::clicked, this, [this] { runHandler([this] { Button1Click(Button1); }); });
}

void TForm4::Button1Click(QObject*) { hide(); }
