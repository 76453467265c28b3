#include "shell/KeptScrollBarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>

namespace kit {

namespace {

// Qt shares the blending of a picture 96 pixel rows tall or more out to
// its thread pool too, where a tall bar's few thousand pixels cost less
// than handing them over: the kept look goes on in bands short enough to
// be blended here. At a fractional pixel ratio a band's edge would fall
// within a pixel, so the look goes on whole.
void drawInBands(QPainter *painter, const QPoint &at, const QPixmap &picture)
{
    constexpr int BandPixelRows = 64;
    const qreal ratio = picture.devicePixelRatio();
    const int whole = qRound(ratio);
    if (whole < 1 || whole > BandPixelRows || qreal(whole) != ratio) {
        painter->drawPixmap(at, picture);
        return;
    }
    const int band = BandPixelRows / whole;
    const int height = picture.height() / whole;
    for (int y = 0; y < height; y += band) {
        const int rows = std::min(band, height - y);
        painter->drawPixmap(QRect(at.x(), at.y() + y, picture.width() / whole, rows), picture,
                            QRect(0, y * whole, picture.width(), rows * whole));
    }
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

void KeptScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                            QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar || !painter->device()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatio();
    // Everything the drawing depends on, written one number after
    // another: a chain of arg() calls went over the whole key each time.
    QString key = QStringLiteral("kit-scrollbar ") + QString::number(ratio, 'g', 17);
    for (const qint64 v : {qint64(bar->rect.width()), qint64(bar->rect.height()), qint64(bar->state),
                           qint64(bar->subControls), qint64(bar->activeSubControls), qint64(bar->orientation),
                           qint64(bar->minimum), qint64(bar->maximum), qint64(bar->sliderPosition),
                           qint64(bar->pageStep), qint64(bar->upsideDown), qint64(bar->direction),
                           bar->palette.cacheKey(), qint64(bar->sliderValue)}) {
        key += QLatin1Char(' ');
        key += QString::number(v);
    }
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(bar->rect.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter drawn(&picture);
        QStyleOptionSlider at = *bar;
        at.rect.moveTopLeft(QPoint(0, 0));
        QProxyStyle::drawComplexControl(control, &at, &drawn, widget);
        drawn.end();
        QPixmapCache::insert(key, picture);
    }
    drawInBands(painter, bar->rect.topLeft(), picture);
}

} // namespace kit
