/*
 * Builds the modal help window: a white header band with the logo, a crimson title, a read-only
 * wrapping text area, a picture and link that open the PDF manual, and a close button. Callers go
 * through ShowHelp, which has platform::runModal build the dialog and fill its title and text
 * before it appears. showEvent then resizes the title label to the text it now holds. The link
 * hands the manual's quoted path to TMisc::Open, which drops the quotes again.
 */
#include "shell/Guida.h"

#include "common/ProgramFolder.h"
#include "platform/Modal.h"
#include "shell/Controls.h"
#include "shell/Fonts.h"
#include "shell/Links.h"
#include "shell/OpenURL.h"
#include "shell/Pictures.h"
#include "shell/WindowFrame.h"

#include <QAbstractButton>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <memory>

namespace {
// The panel is 28 pixels narrower and 32 shorter than the client area. Every child geometry below
// is in panel coordinates and must fit within 642 by 540.
const QSize ClientSize(670, 572);
const QSize PanelSize(642, 540);
} // namespace

TfrmGuida::TfrmGuida(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmGuida"));
    kit::setupWindow(this, QStringLiteral("Guida all'utilizzo del software"),
                     kit::Placement::ScreenCentre);
    kit::setGradientBackground(this, QColor(0xC6, 0xDD, 0xF2), Qt::white);
    panContainer = kit::addContainer(this, PanelSize, true, ClientSize);

    shpSfondo = kit::named(new QFrame(panContainer), QStringLiteral("shpSfondo"));
    // The band spans the panel's full width and is 76 pixels tall, so the 60-pixel logo placed at
    // y 8 ends 8 pixels above its lower edge.
    shpSfondo->setGeometry(0, 0, PanelSize.width(), 76);
    shpSfondo->setStyleSheet(QStringLiteral(
        "QFrame#shpSfondo { background: white; border: 1px solid #B8CCE0; border-radius: 4px; }"));

    imgLogo = kit::named(new QLabel(panContainer), QStringLiteral("imgLogo"));
    imgLogo->setGeometry(12, 8, 240, 60);
    imgLogo->setPixmap(kit::picture(QStringLiteral(":/pictures/logo.svg"), imgLogo->size()));

    // Placeholder text. ShowHelp replaces it, so the adjustSize below only sizes the label for the
    // placeholder until showEvent fits it again.
    lblTitolo = kit::named(new QLabel(QStringLiteral("Argomento della guida."), panContainer),
                           QStringLiteral("lblTitolo"));
    lblTitolo->setFont(kit::pixelFont(QStringLiteral("Arial"), 16, true));
    lblTitolo->setStyleSheet(QStringLiteral("QLabel#lblTitolo { color: #DC143C; }"));
    lblTitolo->move(9, 90);
    lblTitolo->adjustSize();

    txtGuida = kit::named(new QPlainTextEdit(panContainer), QStringLiteral("txtGuida"));
    // The area spans y 118 to 468, ending 14 pixels above the picture button at y 482.
    txtGuida->setGeometry(8, 118, 625, 350);
    txtGuida->setReadOnly(true);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Also breaks a word longer than the width, so the text never needs horizontal scrolling.
    txtGuida->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtGuida->setFont(kit::verdana(12, true));
    txtGuida->document()->setDocumentMargin(6);

    imgPDF = kit::addPictureButton(panContainer, QStringLiteral("imgPDF"),
                                   QStringLiteral(":/pictures/pdf.svg"), QRect(10, 482, 40, 44));
    lnkWeb = kit::named(new QLabel(QStringLiteral("Visualizza guida in formato PDF"), panContainer),
                        QStringLiteral("lnkWeb"));
    // Both the label and the picture button get the link's colours, hand cursor and click
    // handling, so either one opens the manual.
    kit::makeLink(lnkWeb, imgPDF, [this]() { lnkWebClick(); });
    lnkWeb->move(58, 495);
    lnkWeb->adjustSize();

    btnChiudi = kit::named(new QPushButton(QStringLiteral("Chiudi"), panContainer),
                           QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(520, 488, 112, 32);
    kit::setHandCursor(btnChiudi);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);

    // "Chiudi" comes first in the tab order and holds the focus at opening.
    setTabOrder(btnChiudi, txtGuida);
    btnChiudi->setFocus();
}

QString TfrmGuida::JoinParagraphs(const QStringList &paragraphs)
{
    // Example: {"A", "B"} gives "A\r\n\r\nB". A single paragraph comes back unchanged, and an
    // empty list gives an empty string.
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

void TfrmGuida::ShowHelp(QWidget *owner, const QString &title, const QStringList &paragraphs)
{
    // The lambda captures title and paragraphs by reference and writes the dialog's private
    // widgets, which this static member may reach.
    platform::runModal<TfrmGuida>(owner, [&](TfrmGuida &dialog) {
        dialog.lblTitolo->setText(title);
        dialog.txtGuida->setPlainText(JoinParagraphs(paragraphs));
    });
}

void TfrmGuida::btnChiudiClick() { close(); }

void TfrmGuida::lnkWebClick()
{
    // The path is quoted in case it holds blanks. No separator is added between the folder path
    // and the file name.
    TMisc::Open(QLatin1Char('"') + ProgramFolder::path() + QStringLiteral("Guida.pdf")
                + QLatin1Char('"'));
}

void TfrmGuida::showEvent(QShowEvent *event)
{
    // The caller has replaced the title by now: fit the label to it.
    lblTitolo->adjustSize();
    // The label is resized before the base handler runs, so it already has its final size when the
    // window appears.
    QDialog::showEvent(event);
}
