#pragma once
// A window's frame: its border and caption, where it opens, the centred
// container panel that holds its controls, its background.

#include <QColor>
#include <QSize>
#include <QString>

class QDialog;
class QWidget;

namespace kit {

enum class Placement { ScreenCentre, OwnerCentre, Maximised };

// Dialog-like windows: single border without border icons (no close,
// minimise or maximise button), centred on the screen or on the owner.
// Main windows (Maximised): sizeable with the platform's border icons.
// The caption gets its leading blank here: pass it without.
void setupWindow(QWidget *window, const QString &caption, Placement placement);
// A dialog without title-bar buttons that closes only through its own
// buttons, which end it with reject() or done(): Escape, the close of a window
// manager that draws a title bar anyway (or Alt+F4) and a close() from anywhere
// else leave it open.
void closeOnlyThroughButtons(QDialog *dialog);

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
// A panel filled with `fill` inside a one-pixel `border` with corners
// rounded by `radius`, the window's background showing past the corners.
// Drawn by the panel itself: a style sheet would put every control of the
// window under the style-sheet style, whose extra drawing shows most in the
// first paint of a list box with thousands of lines.
void setRoundedPanel(QWidget *panel, const QColor &fill, const QColor &border, int radius);

// A close event reaches a hidden window too (the window system may deliver one
// to a window it no longer shows). Such a close is no user closing the window:
// its handler then hands the screen to no other window and ends nothing.
bool closedWhileHidden(const QWidget *window);

} // namespace kit
