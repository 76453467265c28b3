#include "shell/AccessWindow.h"

#include "common/Crypt.h"
#include "common/PasswordStore.h"
#include "common/TextRoutines.h"
#include "shell/Controls.h"
#include "shell/Pictures.h"

#include <QFrame>
#include <QLabel>
#include <QScopeGuard>

namespace access {

TitleBand addTitleBand(QWidget *panel, const QString &titlePicture)
{
    TitleBand band;
    band.shpSfondo = kit::addRectangle(panel, QStringLiteral("shpSfondo"),
                                       QRect(QPoint(0, 0), panel->size()), Qt::transparent,
                                       RoseBorder);
    band.shpTitolo = kit::addRectangle(panel, QStringLiteral("shpTitolo"), QRect(8, 8, 394, 72),
                                       Qt::white, RoseBorder);
    band.imgLogo = kit::addPicture(panel, QStringLiteral("imgLogo"),
                                   QStringLiteral(":/pictures/app_logo.svg"), QRect(18, 14, 60, 60));
    band.imgTitolo = kit::addPicture(panel, QStringLiteral("imgTitolo"), titlePicture,
                                     QRect(88, 16, 300, 56));
    return band;
}

bool storedPasswordMatches(QLabel *lblMemory, const QString &typed)
{
    // Emptied on every way out, a store that cannot be read or unscrambled too.
    const auto forget = qScopeGuard([lblMemory] { lblMemory->clear(); });
    const PasswordStore::Reading stored = PasswordStore::read();
    if (stored.refused != FolderLinks::Refusal::None)
        throw PasswordStore::Refused(stored.refused);
    lblMemory->setText(stored.value);
    lblMemory->setText(TCrypt::Desencripta(lblMemory->text()));
    return TrimText(lblMemory->text()) == TrimText(UpperAscii(typed));
}

QString RefusedStoreMessage(FolderLinks::Refusal refused)
{
    switch (refused) {
    case FolderLinks::Refusal::ForeignLink:
        return QStringLiteral("Attenzione: il file delle password unins000.dll si raggiunge attraverso un "
                              "collegamento di un altro utente, che per sicurezza non viene seguito.")
               + QStringLiteral("\n\r\n\r")
               + QStringLiteral("Rivolgersi all'amministratore del sistema perché ripristini il file delle password.");
    case FolderLinks::Refusal::SecondName:
        return QStringLiteral("Attenzione: il file delle password unins000.dll ha anche un altro nome (un "
                              "collegamento fisico), e per sicurezza non viene utilizzato.")
               + QStringLiteral("\n\r\n\r")
               + QStringLiteral("Rivolgersi all'amministratore del sistema perché lo sostituisca con una sua copia.");
    case FolderLinks::Refusal::NotAFile:
    case FolderLinks::Refusal::None:
        break;
    }
    return QStringLiteral("Attenzione: al posto del file delle password unins000.dll si trova un elemento che non "
                          "è un file, e non viene utilizzato.")
           + QStringLiteral("\n\r\n\r")
           + QStringLiteral("Rivolgersi all'amministratore del sistema perché ripristini il file delle password.");
}

} // namespace access
