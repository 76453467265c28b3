#include "app/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Startup::createWindows();
    const int rc = app.exec();
    Startup::destroyWindows();
    return rc;
}
