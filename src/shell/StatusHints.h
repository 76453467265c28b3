#pragma once
// The status line `panInfo` and the hints that the mouse writes into it.

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace kit {

// The white status line `panInfo` with its starting text.
QLabel *addStatusLine(QWidget *parent, const QString &readyText, const QRect &geometry);
// Mouse over `control` writes `hint` into the status line.
void setHint(QWidget *control, QLabel *panInfo, const QString &hint);
// Mouse over a background widget clears the status line.
void clearsHint(QWidget *background, QLabel *panInfo);

} // namespace kit
