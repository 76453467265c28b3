/*
 * Builds and fills the list printout. The template is landscape A4 with a title band, a body band
 * that may split across pages and holds every list line in one memo, and a footer with the print
 * date. fillListPrint sizes the body to the lines, prepareList lays the filled template out in
 * pages, and printList sends those pages to print().
 */
#include "report/ListPrint.h"

namespace report {
namespace {
// The fill shared by the title bar and the footer bar.
const QColor SlateGrey(0x70, 0x80, 0x90);
}

Template ListPrintTemplate()
{
    Template t;
    t.name = QStringLiteral("Riepilogo dati");
    t.pageSize = QPageSize(QPageSize::A4);
    t.orientation = QPageLayout::Landscape;
    t.margins = QMarginsF(10, 10, 10, 10);

    ReportObject titolo;
    titolo.name = QStringLiteral("txtTitolo");
    titolo.rect = QRectF(7.55906, 3.77953, 1031.81169, 18.89765);
    titolo.fill = SlateGrey;
    titolo.fontFamily = QStringLiteral("Verdana");
    titolo.fontSize = 9;
    titolo.bold = true;
    titolo.textColor = Qt::white;
    titolo.alignment = Qt::AlignCenter;
    titolo.text = QStringLiteral("Riepilogo");
    titolo.allowExpressions = false;
    t.bands.append({QStringLiteral("ReportTitle"), BandKind::ReportTitle, 30.23624, false, {titolo}});

    ReportObject riepilogo;
    riepilogo.name = QStringLiteral("txtRiepilogo");
    riepilogo.rect = QRectF(11.33859, 0, 1031.81169, 102.04731);
    riepilogo.fontFamily = QStringLiteral("Courier New");
    riepilogo.fontSize = 8;
    // Without wrapping, each list line stays one printed line, so the memo's height must hold all
    // of them or the extra lines would not show.
    riepilogo.wordWrap = false;
    riepilogo.allowExpressions = false;
    t.bands.append({QStringLiteral("MasterData"), BandKind::MasterData, 105.82684, true, {riepilogo}});

    ReportObject pagina;
    pagina.name = QStringLiteral("txtPagina");
    pagina.rect = QRectF(11.33859, 7.55906, 1028.03216, 18.89765);
    pagina.fill = SlateGrey;
    pagina.fontFamily = QStringLiteral("Verdana");
    pagina.fontSize = 8;
    pagina.bold = true;
    pagina.textColor = Qt::white;
    pagina.alignment = Qt::AlignCenter;
    pagina.text = QStringLiteral("Stampa eseguita in data [DATE]");
    // prepare() lays bands out in list order, so this footer comes after the body and the date
    // follows the last line.
    t.bands.append({QStringLiteral("Footer"), BandKind::Footer, 30.23624, false, {pagina}});
    return t;
}

void fillListPrint(Template &report, const QString &title, const QStringList &lines)
{
    // Both names exist in ListPrintTemplate(); a template without them would give null here.
    report.object(QStringLiteral("txtTitolo"))->text = title;
    ReportObject *body = report.object(QStringLiteral("txtRiepilogo"));
    body->text = lines.join(QLatin1Char('\n'));
    // Worked example: 40 lines give a memo 512.88 high and a body band 522.88 high. No lines give
    // a memo of height 0 and a band of 10.
    body->rect.setHeight(lines.size() * ListLineHeight);
    report.band(QStringLiteral("MasterData"))->height = body->rect.height() + 10;
}

PreparedReport prepareList(const QString &title, const QStringList &lines)
{
    // A fresh template is made on each call, so one list's title and lines never carry into the
    // next.
    Template t = ListPrintTemplate();
    fillListPrint(t, title, lines);
    return prepare(t);
}

void printList(QWidget *parent, const QString &title, const QStringList &lines)
{
    print(parent, prepareList(title, lines));
}

} // namespace report
