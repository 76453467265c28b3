/*
 * Creates a label or a decorative rectangle as a child of the given parent, names it, and styles
 * it with a rule keyed by that object name so the rule reaches only that widget and not its
 * children.
 */
#include "shell/Controls.h"

#include <QFrame>
#include <QLabel>

namespace kit {

QLabel *addLabel(QWidget *parent, const QString &objectName, const QString &text,
                 const QRect &geometry, const QFont &font, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    label->setFont(font);
    // A style sheet rather than the palette: a parent's style sheet (a
    // picture button's, say) would otherwise give the text its own colour.
    if (colour.isValid())
        label->setStyleSheet(QStringLiteral("QLabel#%1 { color: %2; background: transparent; }")
                                 .arg(objectName, colour.name()));
    return label;
}

QFrame *addRectangle(QWidget *parent, const QString &objectName, const QRect &geometry,
                     const QColor &fill, const QColor &border, int borderWidth, int radius)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setGeometry(geometry);
    // Example: shpChiave with a white fill, radius 6 and a 1-pixel border gives "QFrame#shpChiave
    // { background: #ffffffff; border-radius: 6px; border: 1px solid <border>; }"; HexArgb keeps
    // the fill's alpha.
    QString style = QStringLiteral("QFrame#%1 { background: %2; border-radius: %3px; ")
                        .arg(objectName, fill.name(QColor::HexArgb))
                        .arg(radius);
    // An invalid border colour writes border: none rather than leaving the frame's default border.
    if (border.isValid())
        style += QStringLiteral("border: %1px solid %2; ").arg(borderWidth).arg(border.name());
    else
        style += QStringLiteral("border: none; ");
    frame->setStyleSheet(style + QLatin1Char('}'));
    return frame;
}

void setHandCursor(QWidget *w) { w->setCursor(Qt::PointingHandCursor); }

} // namespace kit
