#pragma once
// The look that the year chooser and the project editor share: the window
// frame, the fonts and the rounded boxes on the slate-grey background.

#include <QFont>
#include <QString>

class QFrame;
class QRect;
class QWidget;

namespace projectlook {

// Caption, maximised sizeable frame, gradient background; returns the
// centred container panel that carries every control.
QWidget *setupMainWindow(QWidget *window, const QString &objectName,
                         const QString &caption = QStringLiteral("Corvalume - Archivio progetti"));
QFont verdana(int pixels, bool bold = false);
// A decorative rounded rectangle named `objectName`.
QFrame *addBox(QWidget *parent, const QString &objectName, const QRect &geometry,
               const QString &fill = QStringLiteral("white"),
               const QString &border = QStringLiteral("#9db3cc"));

} // namespace projectlook
