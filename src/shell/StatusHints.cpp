/*
 * The white status line and the mouse hints written into it. setHint marks a control with a
 * property and writes its hint whenever the mouse enters or moves over it. clearsHint empties the
 * line on a move over a background widget, unless the pointer is over a marked control or
 * something inside one. The property alone links the two, so they may be installed in either
 * order.
 */
#include "shell/StatusHints.h"

#include "shell/EventWatch.h"
#include "shell/Fonts.h"

#include <QLabel>
#include <QMouseEvent>

namespace kit {
namespace {
// Any value set marks a widget as hinted, an empty hint as well, since only the property's
// presence is tested below.
const char *const HintProperty = "kitHint";
} // namespace

QLabel *addStatusLine(QWidget *parent, const QString &readyText, const QRect &geometry)
{
    auto *label = new QLabel(readyText, parent);
    label->setObjectName(QStringLiteral("panInfo"));
    label->setGeometry(geometry);
    label->setFont(pixelFont(QStringLiteral("Tahoma"), 12));
    label->setStyleSheet(QStringLiteral("QLabel#panInfo { color: white; background: transparent; }"));
    return label;
}

void setHint(QWidget *control, QLabel *panInfo, const QString &hint)
{
    control->setProperty(HintProperty, hint);
    // Without tracking, moves would reach the filter only while a button is held down.
    control->setMouseTracking(true);
    watch(control, [panInfo, hint](QObject *, QEvent *event) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            panInfo->setText(hint);
        // False lets the control handle the event as usual.
        return false;
    });
}

void clearsHint(QWidget *background, QLabel *panInfo)
{
    background->setMouseTracking(true);
    watch(background, [background, panInfo](QObject *, QEvent *event) {
        if (event->type() != QEvent::MouseMove)
            return false;
        // A move over a hinted control reaches the background too when the
        // control does not take mouse moves itself; that one keeps its hint.
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        // From the deepest child under the pointer up to, but not including, the background: a
        // label inside a hinted button still counts as hinted.
        for (QWidget *w = background->childAt(pos); w && w != background; w = w->parentWidget()) {
            if (w->property(HintProperty).isValid())
                return false;
        }
        panInfo->setText(QString());
        return false;
    });
}

} // namespace kit
