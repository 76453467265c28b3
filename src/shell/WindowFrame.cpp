#include "shell/WindowFrame.h"

#include "shell/EventWatch.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace kit {
namespace {

const char *const PlacementProperty = "kitPlacement";

void centre(QWidget *window, Placement placement)
{
    QRect area;
    QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (placement == Placement::OwnerCentre && owner && owner->isVisible()) {
        area = owner->frameGeometry();
    } else {
        QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

} // namespace

void setupWindow(QWidget *window, const QString &caption, Placement placement)
{
    window->setWindowTitle(QLatin1Char(' ') + caption);
    window->setProperty(PlacementProperty, static_cast<int>(placement));
    if (placement == Placement::Maximised) {
        window->setWindowFlags(Qt::Window);
        // A state makes the native window at once: one not shown yet is
        // maximised when it shows (below).
        if (window->testAttribute(Qt::WA_WState_Created))
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
    } else {
        const Qt::WindowType kind = qobject_cast<QDialog *>(window) ? Qt::Dialog : Qt::Window;
        window->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
    watch(window, [window, placement](QObject *, QEvent *event) {
        if (event->type() == QEvent::Show) {
            if (placement == Placement::Maximised)
                window->setWindowState(window->windowState() | Qt::WindowMaximized);
            else
                centre(window, placement);
        }
        return false;
    });
}

void closeOnlyThroughButtons(QDialog *dialog)
{
    // reject() and done() hide the dialog without a close event of their own
    // reaching this filter, so only the requests from elsewhere are refused.
    watch(dialog, [](QObject *, QEvent *event) {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    });
}

QWidget *addContainer(QWidget *window, const QSize &size, bool centred, const QSize &clientSize)
{
    auto *panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setFixedSize(size);
    auto place = [window, panel, centred]() {
        if (!centred) {
            panel->move(0, 0);
            return;
        }
        const int x = qMax(0, (window->width() - panel->width()) / 2);
        const int y = qMax(0, (window->height() - panel->height()) / 2);
        panel->move(x, y);
    };
    // Decided by how the window was set up, not by its current state: a main
    // window resized before it is first shown is no longer maximised, yet must
    // stay sizeable.
    const bool mainWindow = window->property(PlacementProperty).toInt()
        == static_cast<int>(Placement::Maximised);
    if (mainWindow)
        window->setMinimumSize(size);
    else
        window->setFixedSize(clientSize.isValid() ? clientSize : size);
    place();
    watch(window, [place](QObject *, QEvent *event) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            place();
        return false;
    });
    return panel;
}

void setGradientBackground(QWidget *w, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    QPalette palette = w->palette();
    palette.setBrush(QPalette::Window, gradient);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

void setRoundedPanel(QWidget *panel, const QColor &fill, const QColor &border, int radius)
{
    // The controls on the panel take their outlines and shades from the
    // application's window colour, not from the window's gradient.
    QPalette palette = panel->palette();
    palette.setBrush(QPalette::Window, QGuiApplication::palette().window());
    panel->setPalette(palette);
    // The panel covers all of itself but its corners, and paints the window's
    // background there: the window then leaves out the panel's area when it
    // paints its own, which the panel would paint over at once.
    panel->setAttribute(Qt::WA_OpaquePaintEvent);
    watch(panel, [panel, fill, border, radius](QObject *, QEvent *event) {
        if (event->type() == QEvent::Paint) {
            QPainter painter(panel);
            if (const QWidget *window = panel->parentWidget()) {
                const QBrush background = window->palette().brush(window->backgroundRole());
                // The window's background as the window itself would lay it.
                painter.setBrushOrigin(-panel->pos());
                const int corner = radius + 2;
                const QRect r = panel->rect();
                const QRect squares[] = {QRect(r.left(), r.top(), corner, corner),
                                         QRect(r.right() + 1 - corner, r.top(), corner, corner),
                                         QRect(r.left(), r.bottom() + 1 - corner, corner, corner),
                                         QRect(r.right() + 1 - corner, r.bottom() + 1 - corner, corner, corner)};
                painter.setPen(Qt::NoPen);
                painter.setBrush(background);
                painter.drawRects(squares, 4);
                painter.setBrushOrigin(QPointF());
            }
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(border);
            painter.setBrush(fill);
            painter.drawRoundedRect(QRectF(panel->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        return false;
    });
}

bool closedWhileHidden(const QWidget *window) { return !window->isVisible(); }

} // namespace kit
