// The floor for start-up: the least a login window can be in Qt Widgets (a
// label, a password edit, two buttons and one SVG picture), launched and
// measured the same way as the program (see startup_vs_floor.py).

#include "platform/FirstPaintProbe.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::FirstPaintProbe::installIfAsked();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Accesso"));
    window.resize(434, 419);
    auto *label = new QLabel(QStringLiteral("Immettere la password e premere OK."), &window);
    label->setGeometry(126, 214, 280, 18);
    auto *password = new QLineEdit(&window);
    password->setEchoMode(QLineEdit::Password);
    password->setGeometry(130, 244, 268, 28);
    auto *ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setGeometry(126, 294, 134, 34);
    auto *quit = new QPushButton(QStringLiteral("Esci"), &window);
    quit->setGeometry(268, 294, 134, 34);
    QObject::connect(quit, &QPushButton::clicked, &app, &QApplication::quit);
    auto *padlock = new QLabel(&window);
    padlock->setGeometry(20, 238, 80, 112);
    padlock->setPixmap(QIcon(QStringLiteral(":/floor/accesso_lucchetto.svg"))
                           .pixmap(padlock->size(), window.devicePixelRatioF()));
    window.show();
    return app.exec();
}
