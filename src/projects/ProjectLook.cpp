#include "projects/ProjectLook.h"

#include "shell/Controls.h"
#include "shell/WindowFrame.h"

#include <QFrame>

namespace projectlook {

QWidget *setupMainWindow(QWidget *window, const QString &objectName, const QString &caption)
{
    window->setObjectName(objectName);
    // The restored size first: resizing afterwards would drop the maximised
    // state and leave the window fixed at its panel's size.
    window->resize(1016, 713);
    kit::setupWindow(window, caption, kit::Placement::Maximised);
    kit::setGradientBackground(window, QColor(0x70, 0x80, 0x90), Qt::white);
    return kit::addContainer(window, QSize(995, 692));
}

QFrame *addBox(QWidget *parent, const QString &objectName, const QRect &geometry, const QString &fill,
               const QString &border)
{
    return kit::addRectangle(parent, objectName, geometry, QColor(fill), QColor(border), 1, 8);
}

} // namespace projectlook
