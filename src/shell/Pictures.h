#pragma once
// The pictures of the resources, and the controls that show them: as a
// button, or as a plain picture.

#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace kit {

// A picture of the resources, read once and drawn once per size.
QIcon picture(const QString &svgResource);
QPixmap picture(const QString &svgResource, const QSize &size, qreal ratio = 1.0);

// A picture used as a button: flat, with an icon, hand cursor.
QAbstractButton *addPictureButton(QWidget *parent, const QString &objectName,
                                  const QString &svgResource, const QRect &geometry);
// A picture that is not a button (banners, decorations, tab pictures).
QLabel *addPicture(QWidget *parent, const QString &objectName, const QString &svgResource,
                   const QRect &geometry);

} // namespace kit
