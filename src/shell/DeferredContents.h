#pragma once
// Windows made at start but not shown yet cost nothing more than their frame:
// while a BuildContentsOnFirstUse lives, a LazyWindow that hands its controls
// to buildContents() gets them when it is first shown or first used from
// outside (ensureContents()). Without one they are built at once.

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
// Builds the controls of `window` now if they are still to come. A window's
// public methods call this before they touch its controls.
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

} // namespace kit
