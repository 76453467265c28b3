/*
 * Turns a label, and optionally a picture beside it, into a link. It sets an underlined font and a
 * colour through the label's palette, then gives each widget a hand cursor and an event watcher.
 * The watcher shows the pressed colour on a press, restores the colour on a release, and runs the
 * action only for a left-button release inside the widget.
 */
#include "shell/Links.h"

#include "shell/Controls.h"
#include "shell/EventWatch.h"
#include "shell/Fonts.h"

#include <QLabel>
#include <QMouseEvent>

namespace kit {

QColor linkColour() { return QColor(0x00, 0x00, 0x8B); }
QColor linkPressedColour() { return QColor(0xFF, 0xA5, 0x00); }

void makeLink(QLabel *link, QWidget *picture, std::function<void()> action)
{
    QFont font = pixelFont(QStringLiteral("Tahoma"), 14);
    font.setUnderline(true);
    link->setFont(font);
    // One colour setter is shared by both watchers, so pressing the picture recolours the label as
    // well.
    auto colour = [link](const QColor &c) {
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, c);
        link->setPalette(palette);
    };
    colour(linkColour());
    // The picture may be null and is then skipped.
    for (QWidget *w : {static_cast<QWidget *>(link), picture}) {
        if (!w)
            continue;
        setHandCursor(w);
        watch(w, [w, colour, action](QObject *, QEvent *event) {
            if (event->type() == QEvent::MouseButtonPress
                || event->type() == QEvent::MouseButtonDblClick) {
                colour(linkPressedColour());
            } else if (event->type() == QEvent::MouseButtonRelease) {
                colour(linkColour());
                // Any button recolours, only a click of the main one acts.
                // The release goes on to the picture so that it is not left
                // pressed.
                const auto *mouse = static_cast<QMouseEvent *>(event);
                // Releasing outside the widget restores the colour but runs nothing, so dragging
                // away cancels the click.
                if (mouse->button() == Qt::LeftButton
                    && w->rect().contains(mouse->position().toPoint()) && action)
                    action();
            }
            return false;
        });
    }
}

} // namespace kit
