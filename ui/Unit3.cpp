#include "Unit3.h"

#include "About.h"
#include "Forms.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrlQuery>

using namespace kestor::ui;

TForm3* Form3 = nullptr;

void TClickLabel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

namespace {

// Arial's stand-in, Liberation Sans, sets the program's line at 15 pixels and
// the two addresses at 16 pixels wider than their labels: one size smaller
// for the line, and 13 pixels for both links, keep every text whole.
constexpr int LineFontPixels = 14;
constexpr int LinkFontPixels = 13;

// A label: top-left aligned black text.
QLabel* label(QLabel* label, const char* name, int left, int top, int width, int height,
              const QFont& font)
{
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColour(label, Qt::black);
    return place(label, left, top, width, height);
}

// A link label: blue, underlined, with a hand cursor.
TClickLabel* link(QWidget* form, const char* name, const QString& text, int left, int top, int width,
                  int height, int pixels)
{
    auto* result = new TClickLabel(text, form);
    label(result, name, left, top, width, height, arialFont(pixels, false, true));
    setTextColour(result, Qt::blue);
    result->setCursor(Qt::PointingHandCursor);
    result->setAccessibleName(text);
    return result;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("О программе"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(320, 216);
    move(323, 122);
    setBackground(this, ActiveBorder);
    setFont(sansFont(10));

    Label8 = label(new QLabel(QStringLiteral("Автор: ") + fromUtf8(kestor::about::Author), this), "Label8",
                   56, 8, 209, 16, sansFont(13));
    setTextColour(Label8, Qt::red);
    Label1 = label(new QLabel(QStringLiteral("Генератор случайных числовых комбинаций."), this), "Label1", 5,
                   26, 309, 17, arialFont(LineFontPixels));
    Label2 = label(
                   new QLabel(QStringLiteral("Редакция программы от ") + fromUtf8(kestor::about::EditionDate) +
                                  QStringLiteral("г."),
                              this),
                   "Label2", 56, 46, 198, 15, arialFont(12));
    Label3 = label(new QLabel(QStringLiteral("Свежую версию этой программы Вы всегда"), this), "Label3", 26,
                   78, 247, 15, arialFont(12));
    Label4 = label(new QLabel(QStringLiteral("сможете найти на: "), this), "Label4", 26, 91, 109, 15,
                   arialFont(12));
    Label7 = link(this, "Label7", fromUtf8(kestor::about::WebAddress), 78, 117, 155, 18, LinkFontPixels);
    Label5 = label(new QLabel(QStringLiteral("Присылайте Ваши пожелания и замечания по адресу:"), this),
                   "Label5", 16, 143, 275, 13, sansFont(10));
    Label6 = link(this, "Label6", fromUtf8(kestor::about::MailAddress), 85, 163, 136, 18, LinkFontPixels);

    Button1 = place(new QPushButton(QStringLiteral("Back"), this), 104, 189, 111, 20);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(sansFont(11));

    connect(Button1, &QPushButton::clicked, this, [this] { runHandler([this] { Button1Click(Button1); }); });
    connect(Label6, &TClickLabel::clicked, this, [this] { runHandler([this] { Label6Click(Label6); }); });
    connect(Label7, &TClickLabel::clicked, this, [this] { runHandler([this] { Label7Click(Label7); }); });
}

QUrl TForm3::mailLink()
{
    // "mailto:<address>?subject=<subject>", the subject percent-encoded as UTF-8.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(fromUtf8(kestor::about::MailAddress));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), fromUtf8(kestor::about::MailSubject));
    url.setQuery(query);
    return url;
}

QUrl TForm3::webLink() { return QUrl(fromUtf8(kestor::about::WebAddress)); }

void TForm3::Button1Click(QObject*) { hide(); }

void TForm3::Label6Click(QObject*) { QDesktopServices::openUrl(mailLink()); }

void TForm3::Label7Click(QObject*) { QDesktopServices::openUrl(webLink()); }
