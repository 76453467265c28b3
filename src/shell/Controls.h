#pragma once
// The plain controls every window makes the same way: named, labels,
// decorative rectangles, the hand cursor of what can be clicked.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace kit {

// Names a control the way the windows and tests find it.
template <typename T>
T *named(T *w, const QString &objectName)
{
    w->setObjectName(objectName);
    return w;
}

// A text label with its font and, when valid, its colour.
QLabel *addLabel(QWidget *parent, const QString &objectName, const QString &text,
                 const QRect &geometry, const QFont &font, const QColor &colour = QColor());

// A decorative rectangle (`shp...`): filled, with an optional border and
// rounded corners. The one rectangle of every window.
QFrame *addRectangle(QWidget *parent, const QString &objectName, const QRect &geometry,
                     const QColor &fill, const QColor &border = QColor(), int borderWidth = 1,
                     int radius = 6);

// Hand cursor on a clickable control.
void setHandCursor(QWidget *w);

} // namespace kit
