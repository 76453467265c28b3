#pragma once
// The look that the year chooser and the project editor share: the window
// frame, the fonts and the rounded boxes on the slate-grey background.

#include "shell/Fonts.h"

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
// The project windows' rounded box: the kit's rectangle, white with a
// slate-blue border unless told otherwise.
QFrame *addBox(QWidget *parent, const QString &objectName, const QRect &geometry,
               const QString &fill = QStringLiteral("white"),
               const QString &border = QStringLiteral("#9db3cc"));
using kit::verdana;

} // namespace projectlook
