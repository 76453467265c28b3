#include "shell/FocusFrame.h"

#include "shell/EventWatch.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QPointer>

namespace kit {
namespace {

// Which control of a window shows its focus frame, and how to leave it. A
// window that is not active moves its focus without any focus-out: the field
// it had when it lost the activation (to a message box, or while hidden) is
// left only when another one gets the focus back.
class FramedControl : public QObject
{
public:
    explicit FramedControl(QWidget *window) : QObject(window)
    {
        setObjectName(QStringLiteral("kitFramedControl"));
    }
    static FramedControl *of(QWidget *window)
    {
        for (QObject *child : window->children()) {
            if (auto *keeper = dynamic_cast<FramedControl *>(child))
                return keeper;
        }
        return new FramedControl(window);
    }
    void enter(QWidget *control, std::function<void()> leave)
    {
        if (m_control && m_control != control)
            this->leave();
        m_control = control;
        m_leave = std::move(leave);
    }
    void left(QWidget *control)
    {
        if (m_control == control)
            m_control = nullptr;
    }

private:
    void leave()
    {
        // Cleared first: the exit handler may move the focus itself.
        const std::function<void()> fn = std::move(m_leave);
        m_control = nullptr;
        m_leave = {};
        if (fn)
            fn();
    }

    QPointer<QWidget> m_control;
    std::function<void()> m_leave;
};

} // namespace

QFrame *addFocusFrame(QWidget *control, std::function<void()> onExit)
{
    QString name = control->objectName();
    if (name.startsWith(QLatin1String("txt")))
        name = name.mid(3);
    QPointer<QFrame> frame = new QFrame(control->parentWidget());
    frame->setObjectName(QStringLiteral("eff") + name);
    frame->setStyleSheet(QStringLiteral(
        "QFrame#%1 { background: #FFFF40; border: 2px solid qlineargradient(x1:0, y1:0, x2:0, "
        "y2:1, stop:0 #FFFF00, stop:1 #FFFFFF); border-radius: 3px; }")
                             .arg(frame->objectName()));
    auto place = [frame, control]() {
        if (!frame)
            return;
        frame->setGeometry(control->geometry().adjusted(-4, -4, 4, 4));
        frame->stackUnder(control);
    };
    place();
    frame->hide();
    for (QObject *target : keyTargets(control)) {
        watch(target, [frame, control, place, onExit](QObject *watched, QEvent *event) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                if (watched == control)
                    place();
                break;
            case QEvent::FocusIn:
                if (!frame)
                    break;
                FramedControl::of(control->window())->enter(control, [frame, onExit]() {
                    if (!frame)
                        return;
                    frame->hide();
                    if (onExit)
                        onExit();
                });
                place();
                frame->show();
                break;
            case QEvent::FocusOut: {
                // Leaving for a message box or another application is not
                // leaving the field.
                const auto reason = static_cast<QFocusEvent *>(event)->reason();
                if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                    break;
                if (control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()))
                    break;
                // A combo box's drop-down list takes the focus into its own
                // popup window, and gives it back when it closes.
                if (const QWidget *to = QApplication::focusWidget();
                    to && to->window()->windowType() == Qt::Popup && to->window()->parentWidget()
                    && control->isAncestorOf(to->window()->parentWidget()))
                    break;
                // The frame lies under its control and so goes first when
                // their panel is taken down: a control that loses the focus
                // as it is destroyed has nothing left to hide or normalise.
                if (!frame)
                    break;
                FramedControl::of(control->window())->left(control);
                frame->hide();
                if (onExit)
                    onExit();
                break;
            }
            default:
                break;
            }
            return false;
        });
    }
    return frame;
}

} // namespace kit
