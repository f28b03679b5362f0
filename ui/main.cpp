// Program entry: creates the five windows, shows the main window and runs the
// event loop until the main window is closed. No command line is read.
#include "NumberState.h"
#include "Random.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5adv.h"

#include <QApplication>

int main(int, char* argv[])
{
    // Only the program's own name reaches Qt: the program takes no arguments,
    // and none of Qt's own options either.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    static kestor::NumberState state;
    kestor::RandomSource& random = kestor::programRandom();

    Form1 = new TForm1(state, random);
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
    Form5 = new TForm5(state, random);
    // Closing the main window ends the program, whatever else is shown.
    Form5->setAttribute(Qt::WA_QuitOnClose, false);
    QObject::connect(Form1, &TForm1::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    Form1->show();
    const int result = QApplication::exec();

    delete Form5;
    delete Form4;
    delete Form3;
    delete Form2;
    delete Form1;
    return result;
}
