#include "app/Startup.h"
#include "platform/FirstPaintProbe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::FirstPaintProbe::installIfAsked();
    // The windows go before the application object does.
    const std::unique_ptr<Startup::Windows> windows = Startup::createWindows();
    return app.exec();
}
