#pragma once
// What the window kit's behaviours share inside the kit: a small event filter
// per behaviour, and the objects that get a field's keys. Not for windows.

#include <QList>
#include <QObject>

#include <functional>

class QEvent;
class QWidget;

namespace kit {

// Runs `fn` on every event of `watched` before the object itself; a true
// result swallows the event. The filter is owned by the watched object.
void watch(QObject *watched, std::function<bool(QObject *, QEvent *)> fn);

// The field itself and, for an editable combo box, its line edit, which is
// what the user types into: key and focus handlers must see that too.
QList<QObject *> keyTargets(QWidget *field);

} // namespace kit
