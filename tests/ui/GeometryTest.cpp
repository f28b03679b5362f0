// The windows' layout as laid down for the program: every control's
// rectangle, text, font height and visibility at start, the client sizes and
// frames, the menu, the tab order and the accessible names; and that every
// caption fits its control.
#include "Forms.h"
#include "ProgramWindows.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtMath>
#include <QTest>

using namespace kestor::test;

namespace {

struct Control {
    const char* name;
    QRect rect;
    const char* text;  // UTF-8; nullptr where the control shows no text of its own
    int pixels;        // font height in pixels
    bool visible = true;
};

// Main window, in the client area's coordinates.
const Control MainControls[] = {
    {"StaticText4", {8, 16, 189, 20}, "Введите начало диапазона:", 13},
    {"Edit1", {270, 9, 52, 21}, "", 10},
    {"StaticText1", {8, 40, 180, 20}, "Введите конец диапазона:", 13},
    {"Edit2", {270, 35, 52, 21}, "", 10},
    {"StaticText2", {8, 68, 185, 20}, "Введите количество чисел:", 13},
    {"Edit3", {270, 63, 52, 21}, "", 10},
    {"StaticText3", {8, 96, 217, 20}, "Сколько раз повторить прогноз:", 13},
    {"Edit4", {270, 93, 52, 21}, "", 10},
    {"CheckBox1", {8, 120, 177, 17}, "Сортировать по возрастанию", 11},
    {"CheckBox2", {8, 144, 289, 17}, "Создать сортированный и несортированный файлы", 11, false},
    {"CheckBox3", {8, 168, 121, 17}, "Группы вариантов", 10},
    {"Edit5", {8, 203, 433, 21}, "", 10},
    {"Button1", {328, 11, 113, 22}, "Генерация", 11},
    {"Button3", {328, 35, 113, 22}, "Сброс", 11},
    {"Button4", {328, 72, 113, 25}, "Системы", 11},
    {"Button2", {328, 104, 113, 25}, "Сортировать", 11},
    {"Button5", {328, 136, 113, 25}, "Копировать в буфер", 10},
    {"Button6", {328, 168, 113, 25}, "Запрещенные числа", 10},
    {"Memo1", {448, 10, 257, 215}, "", 10},
    {"Animate1", {4, 227, 45, 46}, nullptr, 10},
    {"StaticText5", {504, 240, 202, 17}, nullptr, 11},
    {"StaticText6", {552, 256, 143, 17}, nullptr, 11},
};

const Control ErrorControls[] = {
    {"Label1", {33, 7, 323, 32}, "Ошибка ввода данных. ", 27},
    {"Label3", {20, 46, 337, 20}, "Проверьте введённые данные, пожалуйста.", 16},
    {"Button1", {59, 72, 247, 33}, "Вернуться", 15},
};

const Control AboutControls[] = {
    {"Label8", {56, 8, 209, 16}, "Автор: Сергей Кестров", 13},
    {"Label1", {5, 26, 309, 17}, "Генератор случайных числовых комбинаций.", 14},
    {"Label2", {56, 46, 198, 15}, "Редакция программы от 12.12.26г.", 12},
    {"Label3", {26, 78, 247, 15}, "Свежую версию этой программы Вы всегда", 12},
    {"Label4", {26, 91, 109, 15}, "сможете найти на: ", 12},
    {"Label7", {78, 117, 155, 18}, "https://kestor.example.org/", 13},
    {"Label5", {16, 143, 275, 13}, "Присылайте Ваши пожелания и замечания по адресу:", 10},
    {"Label6", {85, 163, 136, 18}, "kestor@example.org", 13},
    {"Button1", {104, 189, 111, 20}, "Back", 11},
};

const Control HelpControls[] = {
    {"Memo1", {4, 7, 384, 241}, "", 10},
    {"Button1", {93, 254, 183, 20}, "Back", 11},
};

QString textOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* pane = qobject_cast<QPlainTextEdit*>(widget))
        return pane->toPlainText();
    return {};
}

// The width a control needs to show its caption whole.
int neededWidth(QWidget* widget)
{
    const QFontMetricsF metrics(widget->font());
    const QString text = textOf(widget);
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = text;
        const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        return qCeil(metrics.horizontalAdvance(text)) + box->width() - contents.width();
    }
    if (qobject_cast<QLabel*>(widget) != nullptr)
        return qCeil(metrics.horizontalAdvance(text));
    if (qobject_cast<QPushButton*>(widget) != nullptr)
        return qCeil(metrics.horizontalAdvance(text)) + 6;
    return 0;
}

void compareControls(QWidget* form, const Control* begin, const Control* end, bool atStart)
{
    for (const Control* c = begin; c != end; ++c) {
        auto* widget = form->findChild<QWidget*>(QString::fromLatin1(c->name));
        QVERIFY2(widget != nullptr, c->name);
        QVERIFY2(widget->parentWidget()->isWindow() || widget->parentWidget() == form->findChild<QWidget*>("Client"),
                 c->name);
        QCOMPARE(widget->geometry(), c->rect);
        QCOMPARE(widget->font().pixelSize(), c->pixels);
        if (c->text != nullptr)
            QCOMPARE(textOf(widget), QString::fromUtf8(c->text));
        if (atStart)
            QCOMPARE(widget->isVisibleTo(form), c->visible);
        if (widget->isVisibleTo(form) || !c->visible) {
            const int needed = neededWidth(widget);
            if (qEnvironmentVariableIsSet("KESTOR_SHOW_WIDTHS"))
                qInfo("%s %s: %d of %d, font %s", qPrintable(form->objectName()), c->name, needed, c->rect.width(),
                      qPrintable(QFontInfo(widget->font()).family()));
            QVERIFY2(needed <= c->rect.width(),
                     qPrintable(QStringLiteral("%1 needs %2 pixels").arg(c->name).arg(needed)));
            QVERIFY2(QFontMetrics(widget->font()).height() <= c->rect.height() + 1, c->name);
        }
    }
}

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

}  // namespace

class GeometryTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindow()
    {
        ProgramWindows windows;
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Генератор случайных комбинаций Kestor 2.7. "));
        QWidget* client = Form1->centralWidget();
        QCOMPARE(client->size(), QSize(712, 274));
        QCOMPARE(client->y(), Form1->menuBar()->geometry().bottom() + 1);
        QCOMPARE(Form1->size(), QSize(712, 274 + client->y()));
        QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
        // Placed in the centre of the desktop (the frame is known only once shown: a few pixels' leeway).
        QVERIFY((Form1->frameGeometry().center() - Form1->screen()->geometry().center()).manhattanLength() <= 4);
        QCOMPARE(client->palette().color(QPalette::Window), kestor::ui::Silver);
        QCOMPARE(client->font().pixelSize(), 10);
        const Qt::WindowFlags flags = Form1->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

        compareControls(Form1, std::begin(MainControls), std::end(MainControls), true);
        // The check box may be hidden at start, but its caption fits once shown.
        Form1->CheckBox1->setChecked(true);
        QVERIFY(Form1->CheckBox2->isVisible());
        compareControls(Form1, std::begin(MainControls), std::end(MainControls), false);

        // The notices stay within their faces.
        for (QLabel* notice : {Form1->StaticText5, Form1->StaticText6}) {
            QVERIFY(!notice->text().isEmpty());
            QCOMPARE(notice->palette().color(QPalette::Window), kestor::ui::ActiveBorder);
        }
        QCOMPARE(Form1->CheckBox1->palette().color(QPalette::Window), kestor::ui::BtnFace);
        QCOMPARE(Form1->StaticText4->palette().color(QPalette::Window), kestor::ui::BtnFace);
    }

    void mainMenuAndActions()
    {
        ProgramWindows windows;
        QMenuBar* bar = Form1->MainMenu1;
        QCOMPARE(bar->layoutDirection(), Qt::RightToLeft);
        const auto menus = bar->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->menu(), Form1->File1);
        QCOMPARE(menus[1]->menu(), Form1->Help1);
        QCOMPARE(Form1->File1->title(), QStringLiteral("File"));
        QCOMPARE(Form1->Help1->title(), QStringLiteral("Help"));
        // File is laid out rightmost.
        QVERIFY(bar->actionGeometry(menus[0]).left() > bar->actionGeometry(menus[1]).left());

        auto captions = [](QMenu* menu) {
            QStringList result;
            for (QAction* a : menu->actions())
                result << a->objectName() + u'=' + a->text();
            return result;
        };
        QCOMPARE(captions(Form1->File1),
                 (QStringList{"N1=Генерация", "N2=Сброс", "N3=Системы", "N4=Сортировать", "N5=Копировать в буфер",
                              "N6=Запрещенные числа", "Exit1=Exit"}));
        QCOMPARE(captions(Form1->Help1), (QStringList{"Help2=About", "Help3=Help"}));

        QStringList actions;
        for (QAction* a : {Form1->Gen, Form1->del, Form1->Systems, Form1->Sort, Form1->Copy1, Form1->Zap1}) {
            QCOMPARE(a->parent(), Form1->ActionList1);
            actions << a->objectName() + u'=' + a->text();
        }
        QCOMPARE(actions, (QStringList{"Gen=Генерация", "del=del", "Systems=Systems", "Sort=Sort", "Copy1=Copy",
                                       "Zap1=Zap1"}));
    }

    void tabOrderAndAccessibleNames()
    {
        ProgramWindows windows;
        Form1->CheckBox1->setChecked(true);  // CheckBox2 takes part once shown
        QStringList order;
        QWidget* widget = Form1->Edit1;
        do {
            if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) && widget->window() == Form1 &&
                widget->parentWidget() == Form1->centralWidget())
                order << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != Form1->Edit1);
        QCOMPARE(order, (QStringList{"Edit1", "Edit2", "Button1", "Edit3", "Memo1", "Edit4", "Button3", "CheckBox1",
                                     "CheckBox2", "Button2", "Button4", "Button5", "Button6", "Edit5", "CheckBox3"}));
        QVERIFY(Form1->Memo1->tabChangesFocus());

        // Tab from the pane moves on to the next field.
        Form1->Memo1->setFocus();
        QTest::keyClick(Form1->Memo1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->Edit4);

        const std::pair<QWidget*, const char*> names[] = {
            {Form1->Edit1, "Введите начало диапазона:"},
            {Form1->Edit2, "Введите конец диапазона:"},
            {Form1->Edit3, "Введите количество чисел:"},
            {Form1->Edit4, "Сколько раз повторить прогноз:"},
            {Form1->Edit5, "Запрещенные числа"},
            {Form1->Button1, "Генерация"},
            {Form1->Button6, "Запрещенные числа"},
            {Form1->CheckBox3, "Группы вариантов"},
            {Form2->Button1, "Вернуться"},
            {Form3->Label6, "kestor@example.org"},
        };
        for (const auto& [widget, name] : names)
            QCOMPARE(accessibleName(widget), QString::fromUtf8(name));
        // A button's name follows its caption.
        Form1->Button2->setText(QStringLiteral("Разбросать"));
        QCOMPARE(accessibleName(Form1->Button2), QStringLiteral("Разбросать"));
    }

    void auxiliaryWindows()
    {
        ProgramWindows windows;
        QCOMPARE(Form2->size(), QSize(368, 117));
        QVERIFY(Form2->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(Form2->windowTitle(), QStringLiteral("Ошибка!"));
        QCOMPARE(Form2->Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(Form2->Label1->font().bold());
        compareControls(Form2, std::begin(ErrorControls), std::end(ErrorControls), true);

        QCOMPARE(Form3->size(), QSize(320, 216));
        QCOMPARE(Form3->pos(), QPoint(323, 122));
        QCOMPARE(Form3->windowType(), Qt::Tool);
        QCOMPARE(Form3->windowTitle(), QStringLiteral("О программе"));
        compareControls(Form3, std::begin(AboutControls), std::end(AboutControls), true);
        for (QLabel* link : {static_cast<QLabel*>(Form3->Label6), static_cast<QLabel*>(Form3->Label7)}) {
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
            QVERIFY(link->font().underline());
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        }

        QCOMPARE(Form4->size(), QSize(395, 284));
        QCOMPARE(Form4->pos(), QPoint(201, 126));
        QCOMPARE(Form4->windowType(), Qt::Tool);
        QCOMPARE(Form4->windowTitle(), QStringLiteral("Help!!!"));
        compareControls(Form4, std::begin(HelpControls), std::end(HelpControls), true);
        QCOMPARE(Form4->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(Form4->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!Form4->Memo1->isReadOnly());

        // Only the main window is shown at start, and no window is another's child.
        for (QWidget* form : std::initializer_list<QWidget*>{Form2, Form3, Form4, Form5}) {
            QVERIFY(!form->isVisible());
            QVERIFY(form->parentWidget() == nullptr);
        }
        QVERIFY(Form1->parentWidget() == nullptr);
    }
};

QTEST_MAIN(GeometryTest)
#include "GeometryTest.moc"
