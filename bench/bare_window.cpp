// The yardstick of the start-up benchmark: a Qt Widgets program with one Designer form of the
// main window's size, shown and run, nothing else.

#include "ui_bare_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget form;
    Ui::BareForm ui;
    ui.setupUi(&form);
    form.show();
    return QApplication::exec();
}
