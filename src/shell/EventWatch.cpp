/*
 * Gives each behaviour its own small event filter object, parented to the watched object and
 * installed on it, so it is deleted along with it; keyTargets adds an editable combo box's line
 * edit, which receives what is typed.
 */
#include "shell/EventWatch.h"

#include <QComboBox>
#include <QLineEdit>

namespace kit {
namespace {

class Filter : public QObject
{
public:
    using Fn = std::function<bool(QObject *, QEvent *)>;
    Filter(QObject *watched, Fn fn) : QObject(watched), m_fn(std::move(fn))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_fn(watched, event); }

private:
    Fn m_fn;
};

} // namespace

void watch(QObject *watched, std::function<bool(QObject *, QEvent *)> fn)
{
    // No pointer is kept: the watched object, as parent, owns the filter.
    new Filter(watched, std::move(fn));
}

QList<QObject *> keyTargets(QWidget *field)
{
    QList<QObject *> targets{field};
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        targets.append(combo->lineEdit());
    return targets;
}

} // namespace kit
