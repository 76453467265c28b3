/*
 * Builds and runs the attachments dialog: three slots, each a read-only path with erase, browse
 * and open buttons and an editable description, laid out at fixed positions on one container. The
 * static edit loads the caller tag and the six texts, runs the dialog and takes the texts back
 * only on acceptance. Users change paths only through browse and erase. Applica accepts the dialog
 * only for the two caller tags it checks, so any other caller gets nothing back.
 */
#include "shell/AllegaCartella.h"

#include "common/CallerTags.h"
#include "common/TextRoutines.h"
#include "platform/FileChooser.h"
#include "shell/Controls.h"
#include "shell/FieldKeys.h"
#include "shell/Fonts.h"
#include "platform/Modal.h"
#include "shell/OpenURL.h"
#include "shell/Pictures.h"
#include "shell/WindowFrame.h"

#include <QAbstractButton>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace {

const QSize ClientSize(634, 534);
const QSize PanelSize(609, 503);
// Slot i starts at SlotTop + i * SlotHeight: 136, 244 and 352. The third slot's description ends
// at 352 + 72 + 26 = 450, above the buttons at 469.
const int SlotTop = 136;
const int SlotHeight = 108;

using kit::verdana;

// Zero-pads to two digits for the object names: 3 gives "03", 12 gives "12".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }


} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAllegaCartella"));
    kit::setupWindow(this, QStringLiteral("Allega file"), kit::Placement::ScreenCentre);
    kit::setGradientBackground(this, QColor(0xD4, 0xD4, 0xD4), Qt::white);
    panContainer = kit::addContainer(this, PanelSize, true, ClientSize);

    shpSfondo = kit::named(new QFrame(panContainer), QStringLiteral("shpSfondo"));
    shpSfondo->setGeometry(0, 0, PanelSize.width(), 70);
    shpSfondo->setStyleSheet(QStringLiteral(
        "QFrame#shpSfondo { background: white; border: 1px solid #BDBDBD; border-radius: 4px; }"));
    imgLogo = kit::named(new QLabel(panContainer), QStringLiteral("imgLogo"));
    imgLogo->setGeometry(10, 5, 240, 60);
    imgLogo->setPixmap(kit::picture(QStringLiteral(":/pictures/logo.svg"), imgLogo->size()));

    const QString lines[3] = {
        QStringLiteral("Selezionare i file da allegare alla scheda corrente servendosi del "
                       "pulsante Sfoglia."),
        QStringLiteral("Quindi fare clic su Applica e chiudi e poi sul pulsante Salva per "
                       "salvare le modifiche."),
        QStringLiteral("Per aprire un file è sufficiente premere il pulsante Apri."),
    };
    // Pointers to the members, so the loop can store each label it makes in its own field.
    QLabel **lineLabels[3] = {&lblRigo01, &lblRigo02, &lblRigo03};
    for (int i = 0; i < 3; ++i) {
        QLabel *label = kit::named(new QLabel(lines[i], panContainer),
                                   QStringLiteral("lblRigo") + twoDigits(i + 1));
        label->setFont(verdana(11, false));
        // Rows at 76, 94 and 112, each 18 high, so the last ends at 130, just above the first slot
        // at 136.
        label->setGeometry(4, 76 + i * 18, PanelSize.width() - 8, 18);
        *lineLabels[i] = label;
    }

    // Captions are numbered across slots, path then description: slot i has lblCampo 2i+1 and 2i+2
    // (slot 2: lblCampo03 and lblCampo04). Fields and buttons carry the slot number instead.
    QLabel **pathCaptions[3] = {&lblCampo01, &lblCampo03, &lblCampo05};
    QLabel **descCaptions[3] = {&lblCampo02, &lblCampo04, &lblCampo06};
    QLineEdit **paths[3] = {&txtFile01, &txtFile02, &txtFile03};
    QLineEdit **descs[3] = {&txtDesc01, &txtDesc02, &txtDesc03};
    QAbstractButton **erasers[3] = {&imgCancella01, &imgCancella02, &imgCancella03};
    QPushButton **browses[3] = {&btnSfoglia01, &btnSfoglia02, &btnSfoglia03};
    QPushButton **opens[3] = {&btnApri01, &btnApri02, &btnApri03};

    QWidget *previous = nullptr;
    // Links each widget after the one given before it, building one Tab chain in call order: path,
    // browse, open and description per slot, then Applica and Annulla. The erase buttons are left
    // out of it.
    auto chainTab = [this, &previous](QWidget *w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };

    for (int i = 0; i < 3; ++i) {
        const int slot = i + 1;
        const int top = SlotTop + i * SlotHeight;
        // For slot 2 the captions read "Percorso 2° file allegato:" and "Descrizione 2° file
        // allegato:".
        const QString nth = QString::number(slot) + QStringLiteral("° file allegato:");

        QLabel *pathCaption = kit::named(new QLabel(QStringLiteral("Percorso ") + nth, panContainer),
                                         QStringLiteral("lblCampo") + twoDigits(2 * i + 1));
        pathCaption->setFont(verdana(12, false));
        pathCaption->setGeometry(4, top, 400, 18);
        *pathCaptions[i] = pathCaption;

        QLineEdit *path = kit::named(new QLineEdit(panContainer),
                                     QStringLiteral("txtFile") + twoDigits(slot));
        // Read-only: the path is set by the browse and erase buttons and by setAttachments, never
        // typed.
        path->setReadOnly(true);
        path->setFont(verdana(12, true));
        path->setStyleSheet(QStringLiteral("QLineEdit { color: #6E6E6E; background: #F2F2F2; }"));
        path->setGeometry(4, top + 20, 382, 26);
        *paths[i] = path;

        QAbstractButton *eraser = kit::addPictureButton(
            panContainer, QStringLiteral("imgCancella") + twoDigits(slot),
            QStringLiteral(":/pictures/cancella.svg"), QRect(390, top + 21, 24, 24));
        eraser->setToolTip(QStringLiteral("Cancella il percorso"));
        // slot is captured by value, so each button keeps its own number after the loop moves on.
        connect(eraser, &QAbstractButton::clicked, this, [this, slot]() { imgCancellaClick(slot); });
        *erasers[i] = eraser;

        QPushButton *browse = kit::named(new QPushButton(QStringLiteral("Sfoglia..."), panContainer),
                                         QStringLiteral("btnSfoglia") + twoDigits(slot));
        browse->setGeometry(420, top + 18, 96, 30);
        kit::setHandCursor(browse);
        connect(browse, &QPushButton::clicked, this, [this, slot]() { btnSfogliaClick(slot); });
        *browses[i] = browse;

        QPushButton *open = kit::named(new QPushButton(QStringLiteral("Apri"), panContainer),
                                       QStringLiteral("btnApri") + twoDigits(slot));
        open->setGeometry(522, top + 18, 83, 30);
        kit::setHandCursor(open);
        connect(open, &QPushButton::clicked, this, [this, slot]() { btnApriClick(slot); });
        // The path can only be changed by the dialog itself, so its changes
        // are all the rule needs to follow.
        kit::bindEnabledRule(open, {path}, true);
        *opens[i] = open;

        QLabel *descCaption = kit::named(new QLabel(QStringLiteral("Descrizione ") + nth, panContainer),
                                         QStringLiteral("lblCampo") + twoDigits(2 * i + 2));
        descCaption->setFont(verdana(12, false));
        descCaption->setGeometry(4, top + 52, 400, 18);
        *descCaptions[i] = descCaption;

        QLineEdit *desc = kit::named(new QLineEdit(panContainer),
                                     QStringLiteral("txtDesc") + twoDigits(slot));
        desc->setFont(verdana(12, true));
        desc->setGeometry(4, top + 72, 601, 26);
        *descs[i] = desc;

        chainTab(path);
        chainTab(browse);
        chainTab(open);
        chainTab(desc);
    }

    btnApplica = kit::named(new QPushButton(QStringLiteral("Applica e chiudi"), panContainer),
                            QStringLiteral("btnApplica"));
    btnApplica->setGeometry(343, 469, 150, 32);
    kit::setHandCursor(btnApplica);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
    chainTab(btnApplica);

    btnAnnulla = kit::named(new QPushButton(QStringLiteral("Annulla"), panContainer),
                            QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(505, 469, 100, 32);
    kit::setHandCursor(btnAnnulla);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmAllegaCartella::btnAnnullaClick);
    chainTab(btnAnnulla);

    // Hidden: it only carries the caller tag that btnApplicaClick checks.
    lblMemory = kit::named(new QLabel(this), QStringLiteral("lblMemory"));
    lblMemory->hide();

    // Otherwise the first slot's "Sfoglia..." would become the default
    // button, and Return in any field would open the file dialog.
    for (QPushButton *button : panContainer->findChildren<QPushButton *>())
        button->setAutoDefault(false);

    // Focus starts in the first path field, which is also the first in the Tab chain.
    txtFile01->setFocus();
}

QString TfrmAllegaCartella::FileDialogTitle()
{
    return QStringLiteral("Selezionare il file da allegare:");
}

QString TfrmAllegaCartella::FileDialogFilter()
{
    // "*" rather than "*.*": a file without an extension must be choosable too.
    return QStringLiteral("Tutti i file (*)");
}

QLineEdit *TfrmAllegaCartella::pathField(int slot) const
{
    // Any slot other than 1 or 2 gives the third path field.
    return slot == 1 ? txtFile01 : slot == 2 ? txtFile02 : txtFile03;
}

void TfrmAllegaCartella::keyPressEvent(QKeyEvent *event)
{
    // No button is the dialog's default (see the constructor): Return presses
    // the focused button and does nothing in a field.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A disabled focused button is not clicked. Return is accepted either way, so QDialog's
        // own Return handling never runs; other keys, Escape among them, go on to QDialog.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmAllegaCartella::btnSfogliaClick(int slot)
{
    QLineEdit *path = pathField(slot);
    try {
        // An empty choice leaves the slot's earlier path in place; a non-empty one replaces it.
        const QString chosen =
            platform::chooseOpenFile(this, FileDialogTitle(), QString(), FileDialogFilter());
        if (!chosen.isEmpty())
            path->setText(chosen);
    } catch (const std::runtime_error &) {
        // The system's dialog failed: the slot holds no path it did not give.
        path->clear();
    }
}

void TfrmAllegaCartella::imgCancellaClick(int slot) { pathField(slot)->clear(); }

void TfrmAllegaCartella::btnApriClick(int slot)
{
    // The trimmed path is handed on in double quotes: C:\Dati\a b.pdf becomes "C:\Dati\a b.pdf".
    TMisc::Open(QLatin1Char('"') + TrimText(pathField(slot)->text()) + QLatin1Char('"'));
}

std::optional<Attachments> TfrmAllegaCartella::edit(QWidget *owner, const QString &callerTag,
                                                   const Attachments &shown)
{
    std::optional<Attachments> chosen;
    // The first callback loads the tag and texts into the dialog. The second gets the result, and
    // chosen stays empty unless it is QDialog::Accepted.
    platform::runModal<TfrmAllegaCartella>(
        owner,
        [&](TfrmAllegaCartella &dialog) {
            dialog.setCallerTag(callerTag);
            dialog.setAttachments(shown);
        },
        [&](TfrmAllegaCartella &dialog, int result) {
            if (result == QDialog::Accepted)
                chosen = dialog.attachments();
        });
    return chosen;
}

// The tag is only kept in the hidden label; btnApplicaClick reads it back trimmed.
void TfrmAllegaCartella::setCallerTag(const QString &tag) { lblMemory->setText(tag); }

void TfrmAllegaCartella::setAttachments(const Attachments &attachments)
{
    // Each slot takes two entries, path then description: entry 2*(slot-1) is the path, so entries
    // 2 and 3 are slot 2's path and description.
    QLineEdit *const texts[6] = {txtFile01, txtDesc01, txtFile02, txtDesc02, txtFile03, txtDesc03};
    for (int i = 0; i < 6; ++i)
        texts[i]->setText(TrimText(attachments[i]));
}

Attachments TfrmAllegaCartella::attachments() const
{
    const QLineEdit *const texts[6] = {txtFile01, txtDesc01, txtFile02, txtDesc02, txtFile03, txtDesc03};
    Attachments given;
    // Texts are trimmed both when shown and when given back, so surrounding spaces never come out
    // of the dialog.
    for (int i = 0; i < 6; ++i)
        given[i] = TrimText(texts[i]->text());
    return given;
}

void TfrmAllegaCartella::btnApplicaClick()
{
    // Only the two editors take attachments back.
    const QString tag = TrimText(lblMemory->text());
    // With any other tag the button does nothing and the dialog stays open. Only Annulla or
    // closing it ends the dialog, and edit then returns nothing.
    if (tag != CallerTag::Istruttori && tag != CallerTag::Referti)
        return;
    accept();
}

// Rejecting makes edit return no attachments, whatever the fields hold.
void TfrmAllegaCartella::btnAnnullaClick() { reject(); }
