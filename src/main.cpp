#include "app/Startup.h"
#include "platform/FirstPaintProbe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::FirstPaintProbe::installIfAsked();
    Startup::createWindows();
    const int rc = app.exec();
    Startup::destroyWindows();
    return rc;
}
