#pragma once
// What the login and the password change windows share: their rose look with
// the title band, and the reading of the password store.

#include "common/FolderLinks.h"

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace access {

inline const QColor PaleRose{0xF6, 0xD5, 0xDA};
inline const QColor RoseBorder{0xE3, 0xB5, 0xBC};

struct TitleBand
{
    QFrame *shpSfondo;
    QFrame *shpTitolo;
    QLabel *imgLogo;
    QLabel *imgTitolo;
};

// The panel's rose frame and the white band with the logo and the window's
// title picture.
TitleBand addTitleBand(QWidget *panel, const QString &titlePicture);

// Reads the store into lblMemory, unscrambles it there and compares it with
// the typed password upper-cased, both trimmed. lblMemory is emptied again
// before returning: nothing reads the stored password after the comparison.
// Throws PasswordStore::Refused when the store is refused, a conversion
// error when the stored value is not hexadecimal.
bool storedPasswordMatches(QLabel *lblMemory, const QString &typed);

// What the login and the password change say of a store they refused.
QString RefusedStoreMessage(FolderLinks::Refusal refused);

} // namespace access
