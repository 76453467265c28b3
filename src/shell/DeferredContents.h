#pragma once
// Windows made at start but not shown yet cost nothing more than their frame:
// while a BuildContentsOnFirstUse lives, a LazyWindow that hands its controls
// to buildContents() gets them when it is first shown or first used
// (ensureContents()). Without one they are built at once. Its controls live
// in a LazyControls, the one way to them, which builds them first: no
// method, public or not, can reach a control that is still to come.

#include <QWidget>

#include <functional>

namespace kit {

class BuildContentsOnFirstUse
{
public:
    BuildContentsOnFirstUse();
    ~BuildContentsOnFirstUse();
    BuildContentsOnFirstUse(const BuildContentsOnFirstUse &) = delete;
    BuildContentsOnFirstUse &operator=(const BuildContentsOnFirstUse &) = delete;
};

void buildContents(QWidget *window, std::function<void()> build);
// Builds the controls of `window` now if they are still to come (its
// LazyControls does this at every reach; a window that finds its controls by
// name calls it first).
void ensureContents(QWidget *window);
// The window with its controls built (tests: `ctl<QLineEdit>(kit::built(w), "txtY")`).
template <typename W>
W *built(W *window)
{
    if (window)
        ensureContents(window);
    return window;
}

// A window that builds its controls, if still to come, before it shows.
class LazyWindow : public QWidget
{
public:
    using QWidget::QWidget;
    void setVisible(bool visible) override;
};

// The controls of a window, `ui->txtNome` or `ui->*member`, built first when
// they are still to come (inside the build itself there is nothing left to
// build, so the build reaches them the same way).
template <typename Controls>
class LazyControls
{
public:
    explicit LazyControls(QWidget *window) : m_window(window) {}
    LazyControls(const LazyControls &) = delete;
    LazyControls &operator=(const LazyControls &) = delete;

    Controls *operator->() { return &built(); }
    const Controls *operator->() const { return &built(); }
    template <typename Member>
    Member &operator->*(Member Controls::*member)
    {
        return built().*member;
    }
    template <typename Member>
    const Member &operator->*(Member Controls::*member) const
    {
        return built().*member;
    }

private:
    Controls &built()
    {
        ensureContents(m_window);
        return m_controls;
    }
    const Controls &built() const
    {
        ensureContents(m_window);
        return m_controls;
    }

    QWidget *const m_window;
    Controls m_controls;
};

} // namespace kit
