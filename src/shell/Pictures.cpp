/*
 * Keeps each SVG resource's icon, and each pixmap drawn from it, in function-local caches keyed by
 * path, and by size and ratio for pixmaps. addPictureButton and addPicture create a flat,
 * focusless tool button or a plain label and put the cached picture on it. A button gets the icon,
 * scaled to its icon size; a label gets a pixmap at its own pixel ratio.
 */
#include "shell/Pictures.h"

#include "shell/Controls.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QToolButton>

namespace kit {

// Several windows show the same pictures: each SVG is read once, and each
// size of it drawn once.
QIcon picture(const QString &svgResource)
{
    // Filled on the first request for each path and never emptied, so every entry lasts until the
    // program exits.
    static QHash<QString, QIcon> icons;
    auto it = icons.constFind(svgResource);
    if (it == icons.constEnd())
        it = icons.insert(svgResource, QIcon(svgResource));
    return *it;
}

QPixmap picture(const QString &svgResource, const QSize &size, qreal ratio)
{
    static QHash<QString, QPixmap> pixmaps;
    const QString key = QStringLiteral("%1@%2x%3x%4").arg(svgResource).arg(size.width()).arg(size.height()).arg(ratio);
    auto it = pixmaps.constFind(key);
    if (it == pixmaps.constEnd())
        it = pixmaps.insert(key, picture(svgResource).pixmap(size, ratio));
    return *it;
}

namespace {
// Drawn at the screen's pixel ratio so the picture stays sharp.
void drawPicture(QWidget *w, const QString &svgResource, const QSize &size)
{
    // Any widget that is neither a button nor a label gets nothing. For a button the size argument
    // is not used, since the icon size set beforehand governs.
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setIcon(picture(svgResource));
    else if (auto *label = qobject_cast<QLabel *>(w))
        label->setPixmap(picture(svgResource, size, label->devicePixelRatioF()));
}
} // namespace

QAbstractButton *addPictureButton(QWidget *parent, const QString &objectName,
                                  const QString &svgResource, const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    // The icon size equals the button's size, so the picture fills it.
    button->setIconSize(geometry.size());
    button->setGeometry(geometry);
    // Picture buttons stay out of the tab order, so keyboard focus moves only among the real
    // controls.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    setHandCursor(button);
    drawPicture(button, svgResource, geometry.size());
    return button;
}

QLabel *addPicture(QWidget *parent, const QString &objectName, const QString &svgResource,
                   const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    drawPicture(label, svgResource, geometry.size());
    return label;
}

} // namespace kit
