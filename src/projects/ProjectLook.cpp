#include "projects/ProjectLook.h"

#include "common/FormatSettings.h"
#include "shell/WindowKit.h"

#include <QFrame>

namespace projectlook {

QWidget *setupMainWindow(QWidget *window, const QString &objectName, const QString &caption)
{
    window->setObjectName(objectName);
    FormatSettings::apply();
    // The restored size first: resizing afterwards would drop the maximised
    // state and leave the window fixed at its panel's size.
    window->resize(1016, 713);
    kit::setupWindow(window, caption, kit::Placement::Maximised);
    kit::setGradientBackground(window, QColor(0x70, 0x80, 0x90), Qt::white);
    return kit::addContainer(window, QSize(995, 692));
}

QFont verdana(int pixels, bool bold)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFrame *addBox(QWidget *parent, const QString &objectName, const QRect &geometry, const QString &fill,
               const QString &border)
{
    auto *frame = kit::named(new QFrame(parent), objectName);
    frame->setGeometry(geometry);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
                             .arg(objectName, fill, border));
    return frame;
}

} // namespace projectlook
