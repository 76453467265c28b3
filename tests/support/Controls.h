#pragma once
// Tests find a window's controls as the window names them: by object name.
// A control that is not there ends the test program at once with its name,
// so a renamed or missing control can never pass unnoticed.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QWidget>
#include <QtGlobal>

template <class T>
T *findControl(const QObject *window, const char *name)
{
    T *found = nullptr;
    const auto candidates = window ? window->findChildren<QObject *>(QLatin1String(name)) : QList<QObject *>();
    for (QObject *o : candidates) {
        auto *control = dynamic_cast<T *>(o);
        if (!control)
            continue;
        // A dialog the window owns may carry the same names: the window's
        // own control comes first.
        auto *widget = qobject_cast<QWidget *>(o);
        if (widget && widget->window() == window)
            return control;
        if (!found)
            found = control;
    }
    if (!found)
        qFatal("no control %s in %s", name,
               window ? qPrintable(window->objectName()) : "a window that does not exist");
    return found;
}

// `ctl<QLineEdit>(editor, "txtNome")`: the window as a pointer or a smart pointer.
template <class T, class W>
T *ctl(const W &window, const char *name)
{
    return findControl<T>(&*window, name);
}
