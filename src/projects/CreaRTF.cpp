/*
 * Builds the dialog that exports the current project sheet to an RTF file in the program folder,
 * and runs that export. The caller sets the sheet values and a caller tag after construction; the
 * tag is kept in a hidden label. The export button acts only when that tag, trimmed, equals
 * CallerTag::Referti. It then runs subRiepilogo(), which asks for confirmation, writes the sheet,
 * reports a refused write and offers to open the document. The dialog then closes as rejected.
 */
#include "projects/CreaRTF.h"

#include "common/CallerTags.h"
#include "common/DocumentFile.h"
#include "common/ProgramFolder.h"
#include "common/ProjectSheet.h"
#include "common/TextRoutines.h"
#include "platform/Messages.h"
#include "shell/Controls.h"
#include "shell/Fonts.h"
#include "shell/OpenURL.h"
#include "shell/Pictures.h"
#include "shell/WindowFrame.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <new>

namespace {

const QSize ClientSize(377, 292);
const QSize PanelSize(377, 292);

} // namespace

using kit::verdana;

// If the first question is answered No, nothing is written and no further box appears.
void subRiepilogo(QWidget *owner, const QStringList &values)
{
    if (!platform::confirm(owner, QStringLiteral("Questa procedura esporterà la scheda del progetto corrente "
                                                 "in un documento in formato RTF.\r\n\r\n"
                                                 "Si conferma la creazione del file?")))
        return;
    const QString path = ProgramFolder::file(QStringLiteral("Scheda_Progetto.rtf"));
    // Only the sheet's own failures are told as such; the question after it
    // is asked only once the sheet is in place.
    const auto refused = [owner] {
        platform::plain(owner, QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                              "Accertarsi che il documento non sia già aperto."));
    };
    try {
        ProjectSheet::Write(path, values);
    } catch (const DocumentError &) {
        return refused();
    } catch (const std::bad_alloc &) {
        return refused();
    }
    // Asked only after Write() returned without throwing.
    if (platform::confirm(owner, QStringLiteral("Il file RTF è stato creato con successo.\r\n\r\n"
                                                "Si vuole aprire il documento?")))
        TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
}

TfrmCreaRTF::TfrmCreaRTF(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCreaRTF"));
    kit::setupWindow(this, QStringLiteral("Esporta scheda in RTF"), kit::Placement::OwnerCentre);
    kit::setGradientBackground(this, QColor(0x46, 0x82, 0xB4), Qt::white);
    kit::closeOnlyThroughButtons(this);
    // The panel is parented to the dialog, and all shapes, pictures, labels and buttons below are
    // parented to it.
    panContainer = kit::addContainer(this, PanelSize, false, ClientSize);

    shpSfondo = kit::addRectangle(panContainer, QStringLiteral("shpSfondo"), QRect(18, 16, 340, 207), Qt::white,
                                  QColor(0x9D, 0xB3, 0xCC));
    imgEsporta01 = kit::addPicture(panContainer, QStringLiteral("imgEsporta01"),
                                   QStringLiteral(":/pictures/rtf_scheda.svg"), QRect(34, 38, 48, 48));
    imgEsporta02 = kit::addPicture(panContainer, QStringLiteral("imgEsporta02"),
                                   QStringLiteral(":/pictures/esporta_mano.svg"), QRect(38, 98, 40, 40));
    imgEsporta03 = kit::addPicture(panContainer, QStringLiteral("imgEsporta03"),
                                   QStringLiteral(":/pictures/rtf_stampante.svg"), QRect(34, 150, 48, 48));

    // A pointer to a label member lets the single loop below create each label and store it in its
    // own field.
    struct Line
    {
        QLabel *TfrmCreaRTF::*member;
        const char *name;
        const char *text;
        int top;
    };
    // Read from the top: 02, 01, 03, then the separator, then 04, 05, 06.
    const Line lines[] = {
        {&TfrmCreaRTF::lblInfo02, "lblInfo02", "Fare clic sul pulsante in calce", 34},
        {&TfrmCreaRTF::lblInfo01, "lblInfo01", "per esportare la scheda", 54},
        {&TfrmCreaRTF::lblInfo03, "lblInfo03", "in un documento RTF.", 74},
        {&TfrmCreaRTF::lblInfo04, "lblInfo04", "Il testo del documento potrà quindi", 128},
        {&TfrmCreaRTF::lblInfo05, "lblInfo05", "essere personalizzato prima di", 148},
        {&TfrmCreaRTF::lblInfo06, "lblInfo06", "procedere alla stampa su carta.", 168},
    };
    // All six labels share x 96, width 256 and height 18. The tops 34, 54 and 74 sit above the
    // separator at 106, and 128, 148 and 168 sit below it.
    for (const Line &line : lines) {
        this->*line.member = kit::addLabel(panContainer, QString::fromLatin1(line.name),
                                           QString::fromUtf8(line.text), QRect(96, line.top, 256, 18),
                                           verdana(12));
    }
    shpSepara = kit::addRectangle(panContainer, QStringLiteral("shpSepara"), QRect(96, 106, 247, 4),
                                  QColor(0x70, 0x80, 0x90));

    btnAnnulla = kit::named(new QPushButton(QStringLiteral("Annulla"), panContainer), QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(36, 244, 145, 28);
    btnStampa = kit::named(new QPushButton(QStringLiteral("Esporta e stampa"), panContainer),
                           QStringLiteral("btnStampa"));
    btnStampa->setGeometry(196, 244, 145, 28);
    for (QPushButton *button : {btnAnnulla, btnStampa}) {
        button->setFont(verdana(12));
        kit::setHandCursor(button);
    }
    // Tab moves from the cancel button to the export button.
    setTabOrder(btnAnnulla, btnStampa);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmCreaRTF::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmCreaRTF::btnStampaClick);

    // Parented to the dialog rather than the panel, and never shown; it only carries the caller
    // tag for btnStampaClick().
    lblMemory = kit::named(new QLabel(this), QStringLiteral("lblMemory"));
    lblMemory->hide();
    btnAnnulla->setFocus();
}

// Read back, trimmed, when the export button is pressed, so it must be set before the dialog is
// shown.
void TfrmCreaRTF::setCallerTag(const QString &tag) { lblMemory->setText(tag); }

// Kept as given and passed unchanged to subRiepilogo().
void TfrmCreaRTF::setSheetValues(const QStringList &values) { m_values = values; }

// Gives the same Rejected result as a finished export, so the result code does not tell the caller
// whether anything was exported.
void TfrmCreaRTF::btnAnnullaClick() { reject(); }

void TfrmCreaRTF::btnStampaClick()
{
    // Any other tag makes the button do nothing and leaves the dialog open.
    if (TrimText(lblMemory->text()) != CallerTag::Referti)
        return;
    subRiepilogo(this, m_values);
    // Closes the dialog whether the export was declined, refused or done.
    reject();
}
