/*
 * Builds the one-page A4 worker sheet and the dialog frame shared by its print and preview
 * windows. WorkerSheetTemplate lays out a header bar, 41 framed rows of caption and empty value
 * memo, a column divider and a footer bar. fillWorkerSheet writes the values into the value memos
 * by row index and stamps the footer with the current date and time. prepareWorkerSheet chains the
 * two on a fresh template. WorkerSheetDialog keeps the values its opener gives and, on the action
 * button, hands the prepared sheet to the subclass's output.
 */
#include "workers/WorkerSheet.h"

#include "common/TextRoutines.h"
#include "shell/Controls.h"
#include "shell/Fonts.h"
#include "shell/Pictures.h"
#include "shell/WindowFrame.h"

#include <QLabel>
#include <QPushButton>

using report::mm;
using report::ObjectKind;
using report::ReportObject;

namespace {

// Row i's value memo gets values[i], so sheetValues and this table must list the fields in the
// same order. The memo names are template object names and are not in numeric order. Row 1 joins
// surname and given name, and rows 5 and 9 join a town and its province.
const std::array<WorkerSheetRow, WorkerSheetRowCount> Rows = {{
    {"Memo1", "Cognome e nome:", "txtIstruttore", "txtCognome", "txtNome"},
    {"Memo2", "Codice fiscale:", "txtCodFisc", "txtCodFisc", nullptr},
    {"Memo3", "Sesso:", "txtSesso", "txtSesso", nullptr},
    {"Memo4", "Data di nascita:", "txtDataNasc", "txtDataNasc", nullptr},
    {"Memo5", "Comune di nascita:", "txtComuneNasc", "txtComuneNasc", "txtProvNasc"},
    {"Memo6", "Partita IVA:", "txtIva", "txtIva", nullptr},
    {"Memo7", "Via e numero civico:", "txtIndirizzo", "txtIndirizzo", nullptr},
    {"Memo8", "CAP:", "txtCap", "txtCap", nullptr},
    {"Memo9", "Comune di residenza:", "txtComuneRes", "txtComuneRes", "txtProvRes"},
    {"Memo10", "Stato civile:", "txtStato", "txtStato", nullptr},
    {"Memo11", "Giorni e orari disponibilità:", "txtFamiliari", "txtFamiliari", nullptr},
    {"Memo12", "Recapito preferenziale:", "txtRecapito", "txtRecapito", nullptr},
    {"Memo13", "Tel. casa:", "txtTelCasa", "txtTelCasa", nullptr},
    {"Memo14", "Tel cellulare:", "txtTelCel", "txtTelCel", nullptr},
    {"Memo15", "Tel. ufficio:", "txtTelUff", "txtTelUff", nullptr},
    {"Memo16", "Fax:", "txtFax", "txtFax", nullptr},
    {"Memo35", "E-mail:", "txtEmail", "txtEmail", nullptr},
    {"Memo36", "Qualifica principale:", "txtQualifiche", "txtQualifiche", nullptr},
    {"Memo37", "Altri titoli:", "txtProfessione", "txtProfessione", nullptr},
    {"Memo38", "IBAN:", "txtIban", "txtIban", nullptr},
    {"Memo39", "Intestatario C/C:", "txtIntestatario", "txtIntestatario", nullptr},
    {"Memo21", "Banca:", "txtBanca", "txtBanca", nullptr},
    {"Memo22", "Carta di credito n.", "txtCarta", "txtCarta", nullptr},
    {"Memo23", "Scadenza carta di credito:", "txtScadeCarta", "txtScadeCarta", nullptr},
    {"Memo24", "Equipaggiamento assegnato:", "txtProdotti", "txtProdotti", nullptr},
    {"Memo30", "Modalità di pagamento:", "txtPagamento", "txtPagamento", nullptr},
    {"Memo17", "Note:", "txtNote", "txtNote", nullptr},
    {"Memo18", "Tipo documento:", "txtTipoDoc", "txtTipoDoc", nullptr},
    {"Memo19", "Numero documento:", "txtNumDoc", "txtNumDoc", nullptr},
    {"Memo20", "Ente di rilascio:", "txtEnteRil", "txtEnteRil", nullptr},
    {"Memo25", "Data di rilascio:", "txtDataRil", "txtDataRil", nullptr},
    {"Memo26", "Data di scadenza:", "txtDataSca", "txtDataSca", nullptr},
    {"Memo27", "Mansione:", "txtCodice", "txtCodice", nullptr},
    {"Memo28", "Categoria:", "txtCategoria", "txtCategoria", nullptr},
    {"Memo29", "Livello:", "txtZona", "txtZona", nullptr},
    {"Memo31", "Tipo di contratto:", "txtAcquisto", "txtAcquisto", nullptr},
    {"Memo32", "Data assunzione:", "txtDecorrenza", "txtDecorrenza", nullptr},
    {"Memo33", "Prossima scadenza:", "txtScadenza", "txtScadenza", nullptr},
    {"Memo34", "Compenso totale: €", "txtTotale", "txtTotale", nullptr},
    {"Memo40", "Frazionamento:", "txtFrazionamento", "txtFrazionamento", nullptr},
    {"Memo41", "Importo rata: €", "txtRata", "txtRata", nullptr},
}};

// These are the colours of the header bar, the footer bar, the dialog's separator, its title and
// its gradient background.
const QColor LightSteelBlue(0xB0, 0xC4, 0xDE);
const QColor Gold(0xFF, 0xD7, 0x00);
const QColor SlateGrey(0x70, 0x80, 0x90);
const QColor Brown(0xA5, 0x2A, 0x2A);
const QColor BlueGrey(0x74, 0x94, 0xB3);

// Positions come in millimetres inside the margins.
QRectF mmRect(double left, double top, double width, double height)
{
    // report::mm turns the millimetre figures into the template's units.
    return QRectF(mm(left), mm(top), mm(width), mm(height));
}

// Callers pass an empty QColor() where a part is not wanted: the header and footer bars for their
// frame, the row frames for their fill.
ReportObject rectangle(const QString &name, const QRectF &rect, const QColor &fill, const QColor &frame)
{
    ReportObject o;
    o.kind = ObjectKind::Rectangle;
    o.name = name;
    o.rect = rect;
    o.fill = fill;
    o.frame = frame;
    return o;
}

// Memos keep the default object kind, and every one is Arial on a single line, with word wrap off.
ReportObject memo(const QString &name, const QRectF &rect, double size, Qt::Alignment alignment, const QString &text)
{
    ReportObject o;
    o.name = name;
    o.rect = rect;
    o.fontFamily = QStringLiteral("Arial");
    o.fontSize = size;
    o.alignment = alignment;
    o.wordWrap = false;
    o.text = text;
    return o;
}

} // namespace

const std::array<WorkerSheetRow, WorkerSheetRowCount> &workerSheetRows() { return Rows; }

report::Template WorkerSheetTemplate()
{
    report::Template t;
    t.name = QStringLiteral("Scheda Lavoratore");
    t.pageSize = QPageSize(QPageSize::A4);
    t.orientation = QPageLayout::Portrait;
    t.margins = QMarginsF(10, 10, 10, 10);
    auto &page = t.pageObjects;
    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;

    page.append(rectangle(QStringLiteral("Shape1"), mmRect(1, 1, 188, 5.8), LightSteelBlue, QColor()));
    page.append(memo(QStringLiteral("titArcataSup"), mmRect(2, 2, 185.8, 4.2), 9, centred,
                     QStringLiteral("SCHEDA INFORMATIVA LAVORATORE")));
    // Rows are 5 mm apart starting 7 mm down: row 1 sits at 7 mm and row 41 at 207 mm, and row
    // 41's 4.6 mm frame ends at 211.6 mm, above the footer at 217 mm.
    for (int k = 1; k <= WorkerSheetRowCount; ++k) {
        const WorkerSheetRow &row = Rows[k - 1];
        const double top = 7 + 5 * (k - 1);
        // Shape23 is the footer bar, so the row frames skip that name.
        const int shape = k <= 21 ? k + 1 : k + 2;
        // Frame names run Shape2 to Shape22 for rows 1 to 21 and Shape24 to Shape43 for rows 22 to
        // 41; Shape1 is the header bar.
        page.append(rectangle(QStringLiteral("Shape%1").arg(shape), mmRect(1, top, 188, 4.6), QColor(), Qt::black));
        page.append(memo(QLatin1String(row.captionMemo), mmRect(2, top + 0.5, 37.8, 3.5), 7, left,
                         QString::fromUtf8(row.caption)));
        // Value memos start empty and are the only objects with expressions turned off; they are
        // the ones that receive the worker's text.
        ReportObject value = memo(QLatin1String(row.valueMemo), mmRect(44, top + 0.5, 144, 3.5), 7, left, QString());
        value.allowExpressions = false;
        page.append(value);
    }
    ReportObject divider;
    divider.kind = ObjectKind::Line;
    divider.name = QStringLiteral("Line2");
    // The zero width makes this a vertical line at 42 mm, between the caption column (2 to 39.8
    // mm) and the value column (from 44 mm). Its 204.6 mm run goes from the first row's top at 7
    // mm to the last row's bottom at 211.6 mm.
    divider.rect = mmRect(42, 7, 0, 204.6);
    divider.frame = Qt::black;
    page.append(divider);
    page.append(rectangle(QStringLiteral("Shape23"), mmRect(1, 217, 188, 5.8), Gold, QColor()));
    page.append(memo(QStringLiteral("txtCalce"), mmRect(2, 218, 185.8, 4.2), 8, centred,
                     QStringLiteral("Data e ora stampa")));
    return t;
}

void fillWorkerSheet(report::Template &sheet, const QStringList &values)
{
    sheet.orientation = QPageLayout::Portrait;
    for (int i = 0; i < WorkerSheetRowCount; ++i)
        sheet.object(QLatin1String(Rows[i].valueMemo))->text = values.value(i);
    // Date and time are read when the sheet is filled, so they stamp the moment it is prepared.
    const QString date = report::dateText();
    const QString time = report::timeText();
    sheet.object(QStringLiteral("txtCalce"))->text =
        QStringLiteral("Stampa eseguita in data ") + date + QStringLiteral(" alle ore ") + time;
}

report::PreparedReport prepareWorkerSheet(const QStringList &values)
{
    // A fresh template is built on each call, so nothing from an earlier fill carries over.
    report::Template sheet = WorkerSheetTemplate();
    fillWorkerSheet(sheet, values);
    return report::prepare(sheet);
}

WorkerSheetDialog::WorkerSheetDialog(QWidget *owner, const WorkerSheetDialogTexts &texts) : QDialog(owner)
{
    setObjectName(texts.objectName);
    kit::setupWindow(this, texts.caption, kit::Placement::OwnerCentre);
    // Only the width differs between the dialogs; the height is always 287.
    const QSize client(texts.clientWidth, 287);
    kit::setGradientBackground(this, BlueGrey, Qt::white);
    panContainer = kit::addContainer(this, client, true, client);
    const int w = client.width();

    kit::addPicture(panContainer, QStringLiteral("imgLogo"), QStringLiteral(":/pictures/app_logo.svg"),
                    QRect(10, 8, 44, 44));
    lblTitolo = kit::addLabel(panContainer, QStringLiteral("lblTitolo"), texts.title, QRect(62, 8, w - 70, 44),
                              kit::verdana(16, true), Brown);
    lblTitolo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    kit::addRectangle(panContainer, QStringLiteral("shpSepara"), QRect(10, 58, w - 20, 4), SlateGrey);

    QFrame *white = kit::addRectangle(panContainer, QStringLiteral("shpTesto"), QRect(10, 70, w - 20, 164), Qt::white);
    kit::addPicture(white, QStringLiteral("imgStampante"), QStringLiteral(":/pictures/scheda_stampante.svg"),
                    QRect(8, 8, 48, 48));
    const QFont infoFont = kit::verdana(12);
    // These are seven labels, lblInfo01 to lblInfo07, each holding one line of the info text, 21
    // pixels apart starting at y 8.
    for (int i = 0; i < 7; ++i)
        lblInfo[i] = kit::addLabel(white, QStringLiteral("lblInfo%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                   texts.info[i], QRect(64, 8 + i * 21, w - 20 - 72, 20), infoFont);

    // Both buttons sit 10 pixels in from the right: Stampa, 140 wide, at the edge, and Annulla,
    // 100 wide, 8 pixels to its left.
    btnStampa = kit::named(new QPushButton(texts.actionButton, panContainer), QStringLiteral("btnStampa"));
    btnStampa->setGeometry(w - 10 - 140, 245, 140, 32);
    btnAnnulla = kit::named(new QPushButton(QStringLiteral("Annulla"), panContainer), QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(w - 10 - 140 - 8 - 100, 245, 100, 32);
    for (QPushButton *b : {btnAnnulla, btnStampa}) {
        b->setFont(kit::verdana(12));
        kit::setHandCursor(b);
    }
    setTabOrder(btnAnnulla, btnStampa);
    btnAnnulla->setFocus();

    connect(btnAnnulla, &QPushButton::clicked, this, &WorkerSheetDialog::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &WorkerSheetDialog::btnStampaClick);
}

void WorkerSheetDialog::btnAnnullaClick() { close(); }

// Call setValues before the action button is pressed: with no values set, m_values is empty and
// every row prints blank, with only the footer filled.
void WorkerSheetDialog::setValues(const QStringList &values) { m_values = values; }

void WorkerSheetDialog::btnStampaClick()
{
    // When output returns false, the dialog stays open and keeps its values for another try.
    if (output(prepareWorkerSheet(m_values)))
        close();
}
