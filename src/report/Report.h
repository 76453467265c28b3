#pragma once
// The report layer: a template of named bands holding named objects, placed in
// template units (96 per inch); prepared into pages of positioned objects that
// print, export and preview draw alike, and that tests read without a printer.

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

class QFont;
class QPainter;
class QWidget;

namespace report {

constexpr double UnitsPerInch = 96.0;
constexpr double UnitsPerMm = UnitsPerInch / 25.4;  // 3.77953...

constexpr double mm(double millimetres) { return millimetres * UnitsPerMm; }

enum class ObjectKind { Memo, Rectangle, Line };

// One object of a band or of the page. A memo holds text; a rectangle is a
// frame and/or fill; a line runs from rect's top-left to its bottom-right.
struct ReportObject
{
    ObjectKind kind = ObjectKind::Memo;
    QString name;
    QRectF rect;  // template units, relative to its band (or to the page's printable area)
    QString text;
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 10;  // points
    bool bold = false;
    QColor textColor = Qt::black;
    QColor fill;   // invalid: no fill
    QColor frame;  // invalid: no outline; the colour of a line
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    // [DATE] and [TIME] are expanded at prepare time; data put into a memo
    // is printed as it is, brackets and all.
    bool allowExpressions = true;

    QStringList lines() const;
    // Distance between the tops of two text lines, in template units.
    double lineHeight() const;
    QFont font() const;  // at its size in template units (one unit = one pixel at 96 dpi)
};

enum class BandKind {
    ReportTitle,  // once, at the top of the first page
    MasterData,   // once, after the title; may split across pages
    Footer        // once, after the master band
};

struct Band
{
    QString name;
    BandKind kind = BandKind::MasterData;
    double height = 0;
    bool allowSplit = false;
    QList<ReportObject> objects;

    ReportObject *object(const QString &objectName);
    const ReportObject *object(const QString &objectName) const;
};

class Template
{
public:
    QString name;
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins;  // millimetres
    QList<Band> bands;  // in printing order
    // Objects placed straight on the page, relative to the printable area,
    // drawn on every page.
    QList<ReportObject> pageObjects;

    Band *band(const QString &bandName);
    const Band *band(const QString &bandName) const;
    // A named object of any band or of the page; nullptr when there is none.
    ReportObject *object(const QString &objectName);
    const ReportObject *object(const QString &objectName) const;

    QPageLayout pageLayout() const;
    QSizeF pageSizeUnits() const;      // the whole sheet, turned as oriented
    QRectF printableRectUnits() const; // inside the margins, in page units
};

struct PreparedBand
{
    QString name;
    double top = 0;  // page units from the sheet's top edge
    double height = 0;
};

struct PreparedPage
{
    QList<PreparedBand> bands;
    QList<ReportObject> objects;  // rects in page units from the sheet's top-left corner

    const ReportObject *object(const QString &objectName) const;  // the first by that name
    const PreparedBand *band(const QString &bandName) const;
};

struct PreparedReport
{
    QString name;
    QPageLayout layout;
    QSizeF pageSize;  // page units
    QList<PreparedPage> pages;
};

// Lays the template out on pages. [DATE] and [TIME] in memo texts become the
// clock's date (process-wide short date format) and time of day.
PreparedReport prepare(const Template &report);

// Draws one prepared page so that the sheet fills target (device coordinates).
void drawPage(QPainter &painter, const PreparedPage &page, const QSizeF &pageSize, const QRectF &target);

// The text of a memo as the page shows it: for memos without word wrap, the
// lines that fit whole in its height (at least the first), each cut where the
// memo's right edge cuts it; otherwise the whole text.
QStringList shownLines(const ReportObject &memo);

enum class PrintOutcome { Printed, Cancelled, Failed };

// Prints the pages through the print dialog of the print seam: nothing when
// the dialog is cancelled. A printer that cannot be opened is reported to the
// user here.
PrintOutcome print(QWidget *parent, const PreparedReport &prepared);

// Writes the pages into a PDF file (also what tests look at).
bool exportPdf(const PreparedReport &prepared, const QString &fileName);

// The date and time texts of printouts.
QString dateText();
QString timeText();

} // namespace report
