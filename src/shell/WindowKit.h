#pragma once
// The behaviours every window shares, attached in one line per control:
// focus frames, status-line hints, link texts, the enabled-button rule,
// Return chains, key filters, window borders and placement, the centred
// container panel and clickable pictures.

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QList>
#include <QString>
#include <functional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kit {

// ---- windows -------------------------------------------------------------

enum class Placement { ScreenCentre, OwnerCentre, Maximised };

// Dialog-like windows: single border without border icons (no close,
// minimise or maximise button), centred on the screen or on the owner.
// Main windows (Maximised): sizeable with the platform's border icons.
// The caption gets its leading blank here: pass it without.
void setupWindow(QWidget *window, const QString &caption, Placement placement);

// The panel `panContainer` of a window, of the given size, kept centred in
// the window (or at the top left when `centred` is false). Every control of
// the window is a child of it, placed with absolute geometry.
// Call after setupWindow: a maximised window only gets a minimum size; any
// other window gets the fixed client size `clientSize` (the panel's own size
// when not given), the background showing around the panel.
QWidget *addContainer(QWidget *window, const QSize &size, bool centred = true,
                      const QSize &clientSize = QSize());

// Background: a vertical gradient for windows and panels.
void setGradientBackground(QWidget *w, const QColor &top, const QColor &bottom);

// ---- controls ------------------------------------------------------------

// A picture used as a button: flat, with an icon, hand cursor.
QAbstractButton *addPictureButton(QWidget *parent, const QString &objectName,
                                  const QString &svgResource, const QRect &geometry);
// A picture of the resources, read once and drawn once per size.
QIcon picture(const QString &svgResource);
QPixmap picture(const QString &svgResource, const QSize &size, qreal ratio = 1.0);
// Windows made at start but not shown yet cost nothing more than their frame:
// while one of these lives, a LazyWindow that hands its controls to
// buildContents() gets them when it is first shown or first used from outside
// (ensureContents()). Without one they are built at once.
class BuildContentsOnFirstUse
{
public:
    BuildContentsOnFirstUse();
    ~BuildContentsOnFirstUse();
    BuildContentsOnFirstUse(const BuildContentsOnFirstUse &) = delete;
    BuildContentsOnFirstUse &operator=(const BuildContentsOnFirstUse &) = delete;
};
void buildContents(QWidget *window, std::function<void()> build);
// Builds the controls of `window` now if they are still to come. Whoever
// reaches into a window's controls from outside calls this first.
void ensureContents(QWidget *window);
// The window with its controls: `kit::built(frmX)->txtY`.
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
// A picture that is not a button (banners, decorations, tab pictures).
QLabel *addPicture(QWidget *parent, const QString &objectName, const QString &svgResource,
                   const QRect &geometry);
// Hand cursor on a clickable control.
void setHandCursor(QWidget *w);

// A decorative rectangle (`shp...`): filled, with an optional border and
// rounded corners. The one rectangle of every window.
QFrame *addRectangle(QWidget *parent, const QString &objectName, const QRect &geometry,
                     const QColor &fill, const QColor &border = QColor(), int borderWidth = 1,
                     int radius = 6);
// A text label with its font and, when valid, its colour.
QLabel *addLabel(QWidget *parent, const QString &objectName, const QString &text,
                 const QRect &geometry, const QFont &font, const QColor &colour = QColor());
// A font of the program's families with its size in pixels, as the windows
// give their sizes.
QFont pixelFont(const QString &family, int pixelSize, bool bold = false);
// The program's usual face: pixelFont("Verdana", ...).
QFont verdana(int pixelSize, bool bold = false);

// Names a control the way the windows and tests find it.
template <typename T>
T *named(T *w, const QString &objectName)
{
    w->setObjectName(objectName);
    return w;
}

// ---- focus frame -----------------------------------------------------------

// The yellow frame `eff<Name>` behind a control (4 units larger on every
// side), shown while the control has the focus. `onExit` runs after the frame
// is hidden when the control loses the focus (normalising the field).
QFrame *addFocusFrame(QWidget *control, std::function<void()> onExit = {});

// ---- status line hints -----------------------------------------------------

// The white status line `panInfo` with its starting text.
QLabel *addStatusLine(QWidget *parent, const QString &readyText, const QRect &geometry);
// Mouse over `control` writes `hint` into the status line.
void setHint(QWidget *control, QLabel *panInfo, const QString &hint);
// Mouse over a background widget clears the status line.
void clearsHint(QWidget *background, QLabel *panInfo);

// ---- link texts --------------------------------------------------------------

// Underlined Tahoma 14, dark blue; orange while pressed; a click sets dark
// blue again and runs the action. `picture` shares the three handlers.
void makeLink(QLabel *link, QWidget *picture, std::function<void()> action);
QColor linkColour();
QColor linkPressedColour();

// ---- enabled-button rule ---------------------------------------------------

// `button` is enabled exactly while every edit's trimmed text is not empty;
// recomputed on change and, unless `changeOnly`, on every key release.
void bindEnabledRule(QWidget *button, const QList<QLineEdit *> &edits, bool changeOnly = false);

// ---- keys --------------------------------------------------------------------

// Return (or Enter) in `field` runs `action`; the key is not consumed unless
// `swallow` is true.
void onReturn(QWidget *field, std::function<void()> action, bool swallow = false);
// Return moves the focus along `chain`; the last field leads to the first.
void returnChain(const QList<QWidget *> &chain);

enum class KeyFilter { Digits, Money };
// Swallows every key but digits, "," (Money), Backspace, Delete, Left and
// Right. With `returnTarget`, Return first moves the focus there; without one,
// Return is swallowed like any other key. Tab and Escape go to the window.
void installKeyFilter(QWidget *field, KeyFilter filter, QWidget *returnTarget = nullptr);

// Runs `handler` on each key press of `field`; a true result swallows the key.
void onKeyPress(QWidget *field, std::function<bool(int key, const QString &text)> handler);
// Runs `handler` after each key release of `field`.
void onKeyRelease(QWidget *field, std::function<void()> handler);

// After each key release the edit's text becomes its trimmed text (upper-cased
// when `upperCase`); the caret keeps its place in what remains.
void trimOnKeyRelease(QLineEdit *edit, bool upperCase);

// A close event reaches a hidden window too (the window system may deliver one
// to a window it no longer shows). Such a close is no user closing the window:
// its handler then hands the screen to no other window and ends nothing.
bool closedWhileHidden(const QWidget *window);

// Limits what the user types or pastes to `limit` characters. Unlike
// QLineEdit::setMaxLength it never cuts a text set by code: a longer text
// stays whole and can only be shortened by the user.
void setTypingLimit(QLineEdit *edit, int limit);

// ---- fonts -------------------------------------------------------------------

// Maps the program's font names (Verdana, Tahoma, Arial, Courier New) to
// installed metric-compatible families. Called once at start.
void installFontSubstitutions();

} // namespace kit
