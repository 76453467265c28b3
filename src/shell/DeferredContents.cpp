/*
 * Defers control building while a scope lives: buildContents parks the build in a PendingContents
 * child of the window, and ensureContents runs and removes it once.
 */
#include "shell/DeferredContents.h"

namespace kit {
namespace {

// Counts live scopes, so nested ones work; the choice is made when buildContents is called.
int buildLaterScopes = 0;

// The controls a window is still to get.
class PendingContents : public QObject
{
public:
    PendingContents(QWidget *window, std::function<void()> build)
        : QObject(window), m_build(std::move(build))
    {
        setObjectName(QStringLiteral("kitPendingContents"));
    }

    static PendingContents *of(QWidget *window)
    {
        return window->findChild<PendingContents *>(QStringLiteral("kitPendingContents"),
                                                    Qt::FindDirectChildrenOnly);
    }

    void build()
    {
        // Gone before building, so that nothing the build does finds it.
        const std::function<void()> build = std::move(m_build);
        // Moved out before the delete, which frees m_build. With the child gone, a reach through
        // ui inside the build finds nothing pending and does not recurse.
        delete this;
        build();
    }

private:
    std::function<void()> m_build;
};

} // namespace

BuildContentsOnFirstUse::BuildContentsOnFirstUse() { ++buildLaterScopes; }
BuildContentsOnFirstUse::~BuildContentsOnFirstUse() { --buildLaterScopes; }

void buildContents(QWidget *window, std::function<void()> build)
{
    if (buildLaterScopes == 0)
        build();
    else
        new PendingContents(window, std::move(build));
}

void ensureContents(QWidget *window)
{
    if (PendingContents *pending = PendingContents::of(window))
        pending->build();
}

void LazyWindow::setVisible(bool visible)
{
    if (visible)
        ensureContents(this);
    QWidget::setVisible(visible);
}

} // namespace kit
