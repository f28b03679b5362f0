// Program entry: creates the windows and runs the event loop until the main
// window is closed. No command line is read.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    return app.exec();
}
