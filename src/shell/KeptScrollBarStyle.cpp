#include "shell/KeptScrollBarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The period of the style's fill patterns, in device pixels.
constexpr int PatternPixels = 8;

// Qt shares the blending of a picture 96 pixel rows tall or more out to its
// thread pool too, where a tall bar's few thousand pixels cost less than
// handing them over: the kept look goes on in bands short enough to be
// blended here.
void drawInBands(QPainter *painter, const QPoint &at, const QPixmap &picture)
{
    constexpr int BandPixelRows = 64;
    for (int y = 0; y < picture.height(); y += BandPixelRows) {
        const int rows = std::min(BandPixelRows, picture.height() - y);
        painter->drawPixmap(QRect(at.x(), at.y() + y, picture.width(), rows), picture,
                            QRect(0, y, picture.width(), rows));
    }
}

// The first multiple of PatternPixels at or before `v`.
int patternStart(int v)
{
    return v - ((v % PatternPixels) + PatternPixels) % PatternPixels;
}

} // namespace

QStyle *KeptScrollBarStyle::instance()
{
    static QPointer<KeptScrollBarStyle> style;
    if (!style) {
        style = new KeptScrollBarStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

// A kept look is the style's own only where the painter puts the bar's
// pixels one to one onto whole device pixels: the style rounds a bar's edges
// at a fractional scale, and Qt computes its gradients, at any scale but 1,
// with a rounding that depends on where on the device they fall. The look is
// drawn and put on at the same place among the style's fill patterns, and
// with the painter's background, which the style leaves between the dots of
// a pattern, and its brush origin. Anywhere else the style draws the bar
// itself.
void KeptScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                            QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    const QTransform &device = painter->deviceTransform();
    if (control != CC_ScrollBar || !bar || !painter->device() || painter->device()->devicePixelRatio() != 1
        || device.type() > QTransform::TxTranslate || device.dx() != std::round(device.dx())
        || device.dy() != std::round(device.dy())) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QPoint shift(int(device.dx()), int(device.dy()));
    const QRect onDevice = bar->rect.translated(shift);
    const QPoint at(patternStart(onDevice.left()), patternStart(onDevice.top()));
    // Everything the drawing depends on, written one number after
    // another: a chain of arg() calls went over the whole key each time.
    QString key = QStringLiteral("kit-scrollbar");
    for (const qint64 v : {qint64(onDevice.left() - at.x()), qint64(onDevice.top() - at.y()),
                           qint64(bar->rect.width()), qint64(bar->rect.height()), qint64(bar->state),
                           qint64(bar->subControls), qint64(bar->activeSubControls), qint64(bar->orientation),
                           qint64(bar->minimum), qint64(bar->maximum), qint64(bar->sliderPosition),
                           qint64(bar->pageStep), qint64(bar->upsideDown), qint64(bar->direction),
                           bar->palette.cacheKey(), qint64(bar->sliderValue),
                           qint64(painter->background().color().rgba()), qint64(painter->backgroundMode()),
                           qint64(painter->brushOrigin().x()), qint64(painter->brushOrigin().y())}) {
        key += QLatin1Char(' ');
        key += QString::number(v);
    }
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(onDevice.right() + 1 - at.x(), onDevice.bottom() + 1 - at.y());
        picture.fill(Qt::transparent);
        QPainter drawn(&picture);
        drawn.setBackground(painter->background());
        drawn.setBackgroundMode(painter->backgroundMode());
        drawn.setBrushOrigin(painter->brushOrigin());
        drawn.translate(onDevice.topLeft() - at - bar->rect.topLeft());
        QProxyStyle::drawComplexControl(control, bar, &drawn, widget);
        drawn.end();
        QPixmapCache::insert(key, picture);
    }
    drawInBands(painter, at - shift, picture);
}

} // namespace kit
