#include "shell/WindowKit.h"

#include "common/TextRoutines.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QValidator>

namespace kit {
namespace {

// One small event filter per behaviour, owned by the watched object.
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

void watch(QObject *watched, Filter::Fn fn) { new Filter(watched, std::move(fn)); }

// An editable combo box types into its line edit: key and focus handlers must
// see that too.
QList<QObject *> keyTargets(QWidget *field)
{
    QList<QObject *> targets{field};
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        targets.append(combo->lineEdit());
    return targets;
}

bool isReturn(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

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

const char *const HintProperty = "kitHint";
const char *const PlacementProperty = "kitPlacement";

void centre(QWidget *window, Placement placement)
{
    QRect area;
    QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (placement == Placement::OwnerCentre && owner && owner->isVisible()) {
        area = owner->frameGeometry();
    } else {
        QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

} // namespace

// ---- windows -------------------------------------------------------------

void setupWindow(QWidget *window, const QString &caption, Placement placement)
{
    window->setWindowTitle(QLatin1Char(' ') + caption);
    window->setProperty(PlacementProperty, static_cast<int>(placement));
    if (placement == Placement::Maximised) {
        window->setWindowFlags(Qt::Window);
        // A state makes the native window at once: one not shown yet is
        // maximised when it shows (below).
        if (window->testAttribute(Qt::WA_WState_Created))
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
    } else {
        const Qt::WindowType kind = qobject_cast<QDialog *>(window) ? Qt::Dialog : Qt::Window;
        window->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
    watch(window, [window, placement](QObject *, QEvent *event) {
        if (event->type() == QEvent::Show) {
            if (placement == Placement::Maximised)
                window->setWindowState(window->windowState() | Qt::WindowMaximized);
            else
                centre(window, placement);
        }
        return false;
    });
}

QWidget *addContainer(QWidget *window, const QSize &size, bool centred, const QSize &clientSize)
{
    auto *panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setFixedSize(size);
    auto place = [window, panel, centred]() {
        if (!centred) {
            panel->move(0, 0);
            return;
        }
        const int x = qMax(0, (window->width() - panel->width()) / 2);
        const int y = qMax(0, (window->height() - panel->height()) / 2);
        panel->move(x, y);
    };
    // Decided by how the window was set up, not by its current state: a main
    // window resized before it is first shown is no longer maximised, yet must
    // stay sizeable.
    const bool mainWindow = window->property(PlacementProperty).toInt()
        == static_cast<int>(Placement::Maximised);
    if (mainWindow)
        window->setMinimumSize(size);
    else
        window->setFixedSize(clientSize.isValid() ? clientSize : size);
    place();
    watch(window, [place](QObject *, QEvent *event) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            place();
        return false;
    });
    return panel;
}

void setGradientBackground(QWidget *w, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    QPalette palette = w->palette();
    palette.setBrush(QPalette::Window, gradient);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

// ---- controls ------------------------------------------------------------

// Several windows show the same pictures: each SVG is read once, and each
// size of it drawn once.
QIcon picture(const QString &svgResource)
{
    static QHash<QString, QIcon> icons;
    auto it = icons.constFind(svgResource);
    if (it == icons.constEnd())
        it = icons.insert(svgResource, QIcon(svgResource));
    return *it;
}

QPixmap picture(const QString &svgResource, const QSize &size, qreal ratio)
{
    static QHash<QString, QPixmap> pixmaps;
    const QString key = QStringLiteral("%1@%2x%3x%4").arg(svgResource).arg(size.width()).arg(size.height()).arg(ratio);
    auto it = pixmaps.constFind(key);
    if (it == pixmaps.constEnd())
        it = pixmaps.insert(key, picture(svgResource).pixmap(size, ratio));
    return *it;
}

namespace {
// Drawn at the screen's pixel ratio so the picture stays sharp.
void drawPicture(QWidget *w, const QString &svgResource, const QSize &size)
{
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setIcon(picture(svgResource));
    else if (auto *label = qobject_cast<QLabel *>(w))
        label->setPixmap(picture(svgResource, size, label->devicePixelRatioF()));
}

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

QAbstractButton *addPictureButton(QWidget *parent, const QString &objectName,
                                  const QString &svgResource, const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIconSize(geometry.size());
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    setHandCursor(button);
    drawPicture(button, svgResource, geometry.size());
    return button;
}

QLabel *addPicture(QWidget *parent, const QString &objectName, const QString &svgResource,
                   const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    drawPicture(label, svgResource, geometry.size());
    return label;
}

void setHandCursor(QWidget *w) { w->setCursor(Qt::PointingHandCursor); }

QFrame *addRectangle(QWidget *parent, const QString &objectName, const QRect &geometry,
                     const QColor &fill, const QColor &border, int borderWidth, int radius)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setGeometry(geometry);
    QString style = QStringLiteral("QFrame#%1 { background: %2; border-radius: %3px; ")
                        .arg(objectName, fill.name(QColor::HexArgb))
                        .arg(radius);
    if (border.isValid())
        style += QStringLiteral("border: %1px solid %2; ").arg(borderWidth).arg(border.name());
    else
        style += QStringLiteral("border: none; ");
    frame->setStyleSheet(style + QLatin1Char('}'));
    return frame;
}

QLabel *addLabel(QWidget *parent, const QString &objectName, const QString &text,
                 const QRect &geometry, const QFont &font, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    label->setFont(font);
    // A style sheet rather than the palette: a parent's style sheet (a
    // picture button's, say) would otherwise give the text its own colour.
    if (colour.isValid())
        label->setStyleSheet(QStringLiteral("QLabel#%1 { color: %2; background: transparent; }")
                                 .arg(objectName, colour.name()));
    return label;
}

QFont pixelFont(const QString &family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont verdana(int pixelSize, bool bold) { return pixelFont(QStringLiteral("Verdana"), pixelSize, bold); }

// ---- focus frame -----------------------------------------------------------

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

// ---- status line hints -----------------------------------------------------

QLabel *addStatusLine(QWidget *parent, const QString &readyText, const QRect &geometry)
{
    auto *label = new QLabel(readyText, parent);
    label->setObjectName(QStringLiteral("panInfo"));
    label->setGeometry(geometry);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel#panInfo { color: white; background: transparent; }"));
    return label;
}

void setHint(QWidget *control, QLabel *panInfo, const QString &hint)
{
    control->setProperty(HintProperty, hint);
    control->setMouseTracking(true);
    watch(control, [panInfo, hint](QObject *, QEvent *event) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            panInfo->setText(hint);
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
        for (QWidget *w = background->childAt(pos); w && w != background; w = w->parentWidget()) {
            if (w->property(HintProperty).isValid())
                return false;
        }
        panInfo->setText(QString());
        return false;
    });
}

// ---- link texts --------------------------------------------------------------

QColor linkColour() { return QColor(0x00, 0x00, 0x8B); }
QColor linkPressedColour() { return QColor(0xFF, 0xA5, 0x00); }

void makeLink(QLabel *link, QWidget *picture, std::function<void()> action)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(14);
    font.setUnderline(true);
    link->setFont(font);
    auto colour = [link](const QColor &c) {
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, c);
        link->setPalette(palette);
    };
    colour(linkColour());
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
                if (mouse->button() == Qt::LeftButton
                    && w->rect().contains(mouse->position().toPoint()) && action)
                    action();
            }
            return false;
        });
    }
}

// ---- enabled-button rule ---------------------------------------------------

void bindEnabledRule(QWidget *button, const QList<QLineEdit *> &edits, bool changeOnly)
{
    auto update = [button, edits]() {
        bool filled = true;
        for (QLineEdit *edit : edits)
            filled = filled && !TrimText(edit->text()).isEmpty();
        button->setEnabled(filled);
    };
    update();
    for (QLineEdit *edit : edits) {
        QObject::connect(edit, &QLineEdit::textChanged, button, update);
        if (!changeOnly)
            onKeyRelease(edit, update);
    }
}

// ---- keys --------------------------------------------------------------------

void onKeyPress(QWidget *field, std::function<bool(int key, const QString &text)> handler)
{
    for (QObject *target : keyTargets(field)) {
        watch(target, [handler](QObject *, QEvent *event) {
            if (event->type() != QEvent::KeyPress)
                return false;
            const auto *key = static_cast<QKeyEvent *>(event);
            return handler(key->key(), key->text());
        });
    }
}

void onKeyRelease(QWidget *field, std::function<void()> handler)
{
    for (QObject *target : keyTargets(field)) {
        watch(target, [handler](QObject *, QEvent *event) {
            if (event->type() == QEvent::KeyRelease)
                handler();
            return false;
        });
    }
}

void trimOnKeyRelease(QLineEdit *edit, bool upperCase)
{
    // An editable combo box takes the keys meant for its line edit.
    QWidget *field = edit;
    if (auto *combo = qobject_cast<QComboBox *>(edit->parentWidget()); combo && combo->lineEdit() == edit)
        field = combo;
    onKeyRelease(field, [edit, upperCase]() {
        const QString text = edit->text();
        QString trimmed = TrimText(text);
        if (upperCase)
            trimmed = UpperAscii(trimmed);
        if (trimmed == text)
            return;
        // Only blanks and control characters go, so the caret moves back by
        // those removed before it.
        int lead = 0;
        while (lead < text.size() && text.at(lead).unicode() <= 32 && !trimmed.isEmpty())
            ++lead;
        const int caret = qBound(0, edit->cursorPosition() - lead, int(trimmed.size()));
        edit->setText(trimmed);
        edit->setCursorPosition(caret);
    });
}

namespace {

// Keeps a user edit within the limit: of a typed or pasted text only what fits
// goes in, the rest is dropped. A text set by code (the edit is not "modified"
// while it is being set) passes whole, and an over-long text may still be
// shortened but never grows.
class TypingLimit : public QValidator
{
public:
    TypingLimit(QLineEdit *edit, int limit) : QValidator(edit), m_edit(edit), m_limit(limit)
    {
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [this](const QString &text) { m_length = text.size(); });
        m_length = edit->text().size();
        edit->installEventFilter(this);
    }

    State validate(QString &input, int &pos) const override
    {
        if (input.size() <= m_limit || !m_edit->isModified() || input.size() <= m_length)
            return Acceptable;
        // Inserts that do not come through paste() below (a drop, the X11
        // selection, an input method): the caret stands right after what was
        // just inserted and the text before it fitted (or was only shortened),
        // so the excess lies wholly inside the inserted piece and its tail goes.
        const qsizetype excess = input.size() - qMax<qsizetype>(m_limit, m_length);
        if (excess > pos)
            return Invalid;
        input.remove(pos - excess, excess);
        pos -= int(excess);
        return Acceptable;
    }

    // The clipboard's text cut to the room left, inserted as one undoable step.
    void paste()
    {
        if (m_edit->isReadOnly())
            return;
        const QString clip = QGuiApplication::clipboard()->text();
        const qsizetype kept = m_edit->text().size() - m_edit->selectedText().size();
        const qsizetype room = qMax<qsizetype>(m_limit, m_edit->text().size()) - kept;
        separateUndoStep();
        m_edit->insert(clip.left(qMax<qsizetype>(0, room)));
        separateUndoStep();
    }

private:
    // The edit closes an undo step whenever its caret moves, as its own paste
    // does before and after inserting: a step there and back, keeping the
    // selection, makes the paste one step of its own.
    void separateUndoStep()
    {
        const qsizetype size = m_edit->text().size();
        if (size == 0)
            return;
        const int caret = m_edit->cursorPosition();
        const int from = m_edit->selectionStart();
        const int length = int(m_edit->selectedText().size());
        m_edit->setCursorPosition(caret > 0 ? caret - 1 : caret + 1);
        if (length > 0)
            m_edit->setSelection(from, length);
        else
            m_edit->setCursorPosition(caret);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit)
            return false;
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
            paste();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            // The standard menu, with its Paste bound to the paste that fits.
            // The action is known by its caption, translated as the menu's is.
            QMenu *menu = m_edit->createStandardContextMenu();
            const QString pasteCaption = QLineEdit::tr("&Paste");
            for (QAction *action : menu->actions()) {
                if (action->text().section(QLatin1Char('\t'), 0, 0) != pasteCaption)
                    continue;
                QObject::disconnect(action, &QAction::triggered, m_edit, nullptr);
                QObject::connect(action, &QAction::triggered, this, [this] { paste(); });
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        return false;
    }

private:
    QLineEdit *m_edit;
    int m_limit;
    qsizetype m_length = 0;
};

} // namespace

bool closedWhileHidden(const QWidget *window) { return !window->isVisible(); }

void setTypingLimit(QLineEdit *edit, int limit)
{
    edit->setMaxLength(32767);
    edit->setValidator(new TypingLimit(edit, limit));
}

void onReturn(QWidget *field, std::function<void()> action, bool swallow)
{
    onKeyPress(field, [action, swallow](int key, const QString &) {
        if (!isReturn(key))
            return false;
        action();
        return swallow;
    });
}

void returnChain(const QList<QWidget *> &chain)
{
    for (int i = 0; i < chain.size(); ++i) {
        QWidget *next = chain.at((i + 1) % chain.size());
        // Swallowed so that a dialog's default button never sees it: moving
        // on is all Return does in a chain.
        onReturn(chain.at(i), [next]() { next->setFocus(Qt::TabFocusReason); }, true);
    }
}

void installKeyFilter(QWidget *field, KeyFilter filter, QWidget *returnTarget)
{
    onKeyPress(field, [filter, returnTarget](int key, const QString &text) {
        if (returnTarget && isReturn(key)) {
            returnTarget->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Tab and Shift+Tab belong to the window, and so does Escape, which
        // closes a dialog.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape)
            return false;
        const bool pass = filter == KeyFilter::Money ? MoneyKeyFilter(key, text)
                                                     : DigitKeyFilter(key, text);
        return !pass;
    });
}

// ---- fonts -------------------------------------------------------------------

void installFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

} // namespace kit
