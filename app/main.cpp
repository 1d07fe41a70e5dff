#include "display_check.h"
#include "pimarok_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    DisplayCheck displayCheck;
    QApplication application(argc, argv);
    displayCheck.passed();

    Pimarok window;
    window.show();
    return application.exec();
}
