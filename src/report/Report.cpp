/*
 * Turns a report template into pages and paints them. A Template holds bands of objects plus
 * objects repeated on every page. prepare() copies the template's page size and layout, then lets
 * Layouter place each band in turn, splitting the bands marked for it at line boundaries. The
 * result is a PreparedReport whose objects already have their page positions and final text.
 * drawPage paints one such page into any rectangle, scaling template units to it, and the preview,
 * print() and exportPdf() all share it. The date and time are taken once for each prepare(), so
 * every page of a report shows the same stamp.
 */
#include "report/Report.h"

#include "common/Clock.h"
#include "common/TextRoutines.h"
#include "platform/Messages.h"
#include "platform/Printing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace report {
namespace {

// The tolerance for comparing positions in template units, so rounding in sums of line heights
// does not push a line onto the next page.
constexpr double Epsilon = 0.001;
// Room kept between a memo's left and right edges and its text.
constexpr double TextPadding = 2.0;

// Returns the first item with the given name, or null when there is none. The pointer's constness
// follows the list's.
template <typename List>
auto findByName(List &list, const QString &name) -> decltype(&list.first())
{
    for (auto &item : list)
        if (item.name == name)
            return &item;
    return nullptr;
}

QString expand(QString text, const QString &date, const QString &time)
{
    // Every occurrence of each placeholder is replaced; "Stampa eseguita in data [DATE]" gets the
    // date text in place of [DATE].
    text.replace(QLatin1String("[DATE]"), date);
    text.replace(QLatin1String("[TIME]"), time);
    return text;
}

// Lays bands out one after the other on as many pages as they need.
class Layouter
{
public:
    // The area, the date and the time stay fixed for the whole run.
    Layouter(const Template &t, PreparedReport &prepared)
        : tpl(t), out(prepared), area(t.printableRectUnits()), date(dateText()), time(timeText())
    {
    }

    void run()
    {
        // A page must exist before the first band, since page() reads the last one.
        startPage();
        for (const Band &band : tpl.bands) {
            if (band.allowSplit)
                placeSplitting(band);
            else
                placeWhole(band);
        }
    }

private:
    void startPage()
    {
        out.pages.append(PreparedPage());
        y = area.top();
        // Page objects are positioned relative to the printable area's top-left corner and
        // repeated on every new page, before any band.
        for (const ReportObject &object : tpl.pageObjects)
            add(object, object.rect.translated(area.topLeft()));
    }

    PreparedPage &page() { return out.pages.last(); }
    // True while no band has been placed on the page yet; page objects do not move y.
    bool pageIsFresh() const { return y <= area.top() + Epsilon; }

    void add(const ReportObject &object, const QRectF &rect, const QString *text = nullptr)
    {
        ReportObject placed = object;
        placed.rect = rect;
        // A given text, which is a slice of a memo, replaces the object's own. Placeholders are
        // expanded afterwards, so they also work in slices.
        placed.text = text ? *text : object.text;
        if (object.allowExpressions)
            placed.text = expand(placed.text, date, time);
        page().objects.append(placed);
    }

    void placeWhole(const Band &band)
    {
        // Example: a printable bottom of 700, y at 650 and a band 100 high start a new page. A
        // band taller than a whole page is still placed on a fresh page and runs past its bottom,
        // since another new page would not help.
        if (y + band.height > area.bottom() + Epsilon && !pageIsFresh())
            startPage();
        page().bands.append({band.name, y, band.height});
        for (const ReportObject &object : band.objects)
            add(object, object.rect.translated(area.left(), y));
        y += band.height;
    }

    // The band goes on in parts, one per page: each part takes the memo lines
    // that end inside it and the other objects whose top lies inside it.
    void placeSplitting(const Band &band)
    {
        // Non-memo objects get an empty line list and are placed whole. A memo with empty text has
        // no lines either, so it is treated the same way.
        const int count = band.objects.size();
        QVector<QStringList> lines(count);
        QVector<int> nextLine(count, 0);
        QVector<bool> placed(count, false);
        for (int i = 0; i < count; ++i)
            lines[i] = band.objects[i].kind == ObjectKind::Memo ? band.objects[i].lines() : QStringList();

        // Lines beyond a memo's height still print: the band grows to hold them.
        double extent = band.height;
        for (int i = 0; i < count; ++i)
            extent = std::max(extent, band.objects[i].rect.top() + lines[i].size() * band.objects[i].lineHeight());

        double from = 0;  // band offset where the current part begins
        for (;;) {
            // room is what is left on this page. The part is the last one when the rest of the
            // band, from 'from' to extent, fits in that room, and end is the band offset where
            // this part stops.
            const double room = area.bottom() - y;
            const bool last = extent - from <= room + Epsilon;
            const double end = last ? extent : from + room;
            bool any = false;
            double nextFrom = end;
            for (int i = 0; i < count; ++i) {
                const ReportObject &object = band.objects[i];
                if (placed[i])
                    continue;
                if (lines[i].isEmpty()) {
                    // A plain object goes in the part where its top lies; the last part places all
                    // the ones that remain.
                    if (last || object.rect.top() < end - Epsilon) {
                        add(object, object.rect.translated(area.left(), y - from));
                        placed[i] = any = true;
                    } else {
                        nextFrom = std::min(nextFrom, object.rect.top());
                    }
                    continue;
                }
                const double pitch = object.lineHeight();
                const int first = nextLine[i];
                int after = first;
                while (after < lines[i].size()
                       && (last || object.rect.top() + (after + 1) * pitch <= end + Epsilon))
                    ++after;
                if (after > first) {
                    const double top = object.rect.top() + first * pitch;
                    const bool done = after == lines[i].size();
                    // The memo's final slice keeps at least its designed bottom, so a fill or
                    // frame drawn for it is not shortened. Earlier slices are exactly the height
                    // of their lines.
                    const double height = done ? std::max(object.rect.bottom() - top, (after - first) * pitch)
                                               : (after - first) * pitch;
                    const QString text = lines[i].mid(first, after - first).join(QLatin1Char('\n'));
                    // The slice is shifted so that band offset 'from' lands at the page's current
                    // y; the slice starting at 192 is drawn at the top of the next page.
                    add(object, QRectF(object.rect.left() + area.left(), top - from + y, object.rect.width(), height),
                        &text);
                    nextLine[i] = after;
                    placed[i] = done;
                    any = true;
                }
                // The next part starts at the earliest content not yet placed, so a line cut at
                // the foot of the page is drawn whole on the next one.
                if (!placed[i])
                    nextFrom = std::min(nextFrom, object.rect.top() + nextLine[i] * pitch);
            }
            if (last) {
                // The last part's height is what remains of the band, and y moves past it for the
                // next band.
                page().bands.append({band.name, y, extent - from});
                y += extent - from;
                return;
            }
            // Nothing fitted below what is already on this page, so the code moves to a fresh page
            // and tries the same part again.
            if (!any && !pageIsFresh()) {
                startPage();
                continue;
            }
            if (!any)  // not even one line fits on a whole page: give up on the rest
                nextFrom = extent;
            // A part that is not the last one fills the rest of the page.
            page().bands.append({band.name, y, room});
            startPage();
            // from always moves forward by at least Epsilon, so the loop ends even if nextFrom
            // does not advance.
            from = std::max(nextFrom, from + Epsilon);
        }
    }

    const Template &tpl;
    PreparedReport &out;
    const QRectF area;
    const QString date;
    const QString time;
    double y = 0;
};

// When unitsToDevice equals deviceDpi / UnitsPerInch, which is the sheet at its real size, the
// font keeps fontSize points. At twice that scale, as in a 200% preview, it is twice as large.
QFont deviceFont(const ReportObject &object, double unitsToDevice, int deviceDpi)
{
    QFont font = object.font();
    // The size in template units, scaled to the device, expressed in the
    // device's points.
    font.setPointSizeF(object.fontSize * unitsToDevice * UnitsPerInch / deviceDpi);
    return font;
}

// A memo that does not wrap shows the lines that fit whole in its height, at
// least the first: a line break in a one-line field must not leave two
// half-cut lines that neither reads.
int linesShown(const ReportObject &memo)
{
    const int count = memo.lines().size();
    const int fit = int(std::floor(memo.rect.height() / memo.lineHeight() + Epsilon));
    return std::clamp(fit, std::min(1, count), count);
}

void drawMemoText(QPainter &painter, const ReportObject &memo, const QRectF &rect, double sx, double sy)
{
    painter.save();
    // Clipping to the memo keeps its text inside the rectangle, including the unwrapped lines
    // drawn with TextDontClip. save and restore undo the clip, the font and the pen.
    painter.setClipRect(rect, Qt::IntersectClip);
    // The font size follows the vertical scale, and the padding follows the horizontal one.
    painter.setFont(deviceFont(memo, sy, painter.device()->logicalDpiY()));
    painter.setPen(memo.textColor);
    const QRectF inner = rect.adjusted(TextPadding * sx, 0, -TextPadding * sx, 0);
    if (memo.wordWrap) {
        painter.drawText(inner, int(memo.alignment) | Qt::TextWordWrap, memo.text);
    } else {
        const QStringList lines = memo.lines().mid(0, linesShown(memo));
        const double pitch = memo.lineHeight() * sy;
        const double block = pitch * lines.size();
        double top = inner.top();
        // The memo's vertical alignment moves the whole block of lines; each line is then centred
        // in its own row, one pitch high.
        if (memo.alignment & Qt::AlignVCenter)
            top += (inner.height() - block) / 2;
        else if (memo.alignment & Qt::AlignBottom)
            top += inner.height() - block;
        // The horizontal alignment comes from the memo, and TextSingleLine keeps a line from
        // breaking inside its row.
        const int flags = int(memo.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter
                          | Qt::TextSingleLine | Qt::TextDontClip;
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QRectF(inner.left(), top + i * pitch, inner.width(), pitch), flags, lines[i]);
    }
    painter.restore();
}

void drawPages(QPainter &painter, const PreparedReport &prepared, const QRectF &target,
               const std::function<void()> &nextPage, int first = 0, int last = -1)
{
    // A last of -1 means through the final page. nextPage runs only between pages, never before
    // the first, so the device's own first page receives the first page drawn.
    if (last < 0)
        last = prepared.pages.size() - 1;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            nextPage();
        drawPage(painter, prepared.pages[i], prepared.pageSize, target);
    }
}

} // namespace

QStringList ReportObject::lines() const
{
    // Empty text gives no lines rather than one empty line; "a\r\nb\r" gives "a", "b" and "".
    if (text.isEmpty())
        return {};
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// Converts points to template units with 20% leading; 10 points give UnitsPerInch / 6.
double ReportObject::lineHeight() const { return fontSize * UnitsPerInch / 72.0 * 1.2; }

// The font is sized in points for measuring at template scale; deviceFont rescales it for each
// device when drawing.
QFont ReportObject::font() const
{
    QFont f(fontFamily);
    f.setPointSizeF(fontSize);
    f.setBold(bold);
    // The same shapes on screen and paper, whatever the resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

ReportObject *Band::object(const QString &objectName) { return findByName(objects, objectName); }
const ReportObject *Band::object(const QString &objectName) const { return findByName(objects, objectName); }

Band *Template::band(const QString &bandName) { return findByName(bands, bandName); }
const Band *Template::band(const QString &bandName) const { return findByName(bands, bandName); }

// The non-const overload reuses the const search; the object it returns belongs to this non-const
// template.
ReportObject *Template::object(const QString &objectName)
{
    return const_cast<ReportObject *>(static_cast<const Template *>(this)->object(objectName));
}

// Bands are searched in order before the page objects, and the first object with the name wins.
const ReportObject *Template::object(const QString &objectName) const
{
    for (const Band &b : bands)
        if (const ReportObject *o = b.object(objectName))
            return o;
    return findByName(pageObjects, objectName);
}

QPageLayout Template::pageLayout() const
{
    return QPageLayout(pageSize, orientation, margins, QPageLayout::Millimeter);
}

QSizeF Template::pageSizeUnits() const
{
    // QPageSize gives the portrait size and landscape swaps it, so A4's 210 × 297 mm becomes 297 ×
    // 210 mm, in units.
    QSizeF size = pageSize.size(QPageSize::Millimeter) * UnitsPerMm;
    if (orientation == QPageLayout::Landscape)
        size.transpose();
    return size;
}

QRectF Template::printableRectUnits() const
{
    const QSizeF size = pageSizeUnits();
    // The margins are taken off each side, and the rectangle's origin is the corner of the
    // top-left margin.
    return QRectF(mm(margins.left()), mm(margins.top()), size.width() - mm(margins.left() + margins.right()),
                  size.height() - mm(margins.top() + margins.bottom()));
}

const ReportObject *PreparedPage::object(const QString &objectName) const { return findByName(objects, objectName); }
const PreparedBand *PreparedPage::band(const QString &bandName) const { return findByName(bands, bandName); }

PreparedReport prepare(const Template &report)
{
    PreparedReport out;
    out.name = report.name;
    out.layout = report.pageLayout();
    out.pageSize = report.pageSizeUnits();
    // The name, layout and page size are filled before the layout runs; Layouter only appends
    // pages.
    Layouter(report, out).run();
    return out;
}

void drawPage(QPainter &painter, const PreparedPage &page, const QSizeF &pageSize, const QRectF &target)
{
    // The x and y scales are separate, so a target with another aspect ratio stretches the page.
    const double sx = target.width() / pageSize.width();
    const double sy = target.height() / pageSize.height();
    const auto map = [&](const QRectF &r) {
        return QRectF(target.left() + r.left() * sx, target.top() + r.top() * sy, r.width() * sx, r.height() * sy);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Thin lines: about a quarter of a millimetre.
    const double penWidth = 0.9 * std::min(sx, sy);
    for (const ReportObject &object : page.objects) {
        const QRectF rect = map(object.rect);
        if (object.kind == ObjectKind::Line) {
            // A line runs from its rectangle's top-left corner to its bottom-right one, so a
            // horizontal line has height 0. Without a frame colour it is black.
            painter.setPen(QPen(object.frame.isValid() ? object.frame : QColor(Qt::black), penWidth));
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            continue;
        }
        // The fill comes first, then the frame, then the text, so the text is painted over the
        // fill.
        if (object.fill.isValid())
            painter.fillRect(rect, object.fill);
        if (object.frame.isValid()) {
            painter.setPen(QPen(object.frame, penWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
        if (object.kind == ObjectKind::Memo && !object.text.isEmpty())
            drawMemoText(painter, object, rect, sx, sy);
    }
    painter.restore();
}

QStringList shownLines(const ReportObject &memo)
{
    // Wrapped memos are returned as their whole lines; only unwrapped ones are cut down to what
    // drawMemoText shows.
    if (memo.wordWrap)
        return memo.lines();
    QImage reference(1, 1, QImage::Format_RGB32);  // 96 dpi: one pixel per template unit
    const QFontMetricsF metrics(memo.font(), &reference);
    const double room = memo.rect.width() - 2 * TextPadding;
    QStringList shown;
    for (const QString &line : memo.lines().mid(0, linesShown(memo))) {
        int n = line.size();
        // Characters are dropped from the end until the line fits the width less both paddings. A
        // line with no character that fits comes back empty.
        while (n > 0 && metrics.horizontalAdvance(line.left(n)) > room + Epsilon)
            --n;
        shown.append(line.left(n));
    }
    return shown;
}

PrintOutcome print(QWidget *parent, const PreparedReport &prepared)
{
    platform::PrintRequest request;
    request.documentName = prepared.name;
    request.layout = prepared.layout;
    request.pageCount = prepared.pages.size();
    const auto printer = platform::choosePrinter(parent, request);
    // A null printer ends the call with Cancelled, and nothing is drawn.
    if (!printer)
        return PrintOutcome::Cancelled;
    // Prepared pages are placed on the whole sheet, margins included.
    printer->setFullPage(true);
    // The dialog's page numbers start at 1, and a range is used only when a from-page is set.
    // Example: pages 2 to 5 on a 3-page report print indices 1 to 2. A range starting at page 5
    // leaves first above last, so nothing is printed.
    int first = 0;
    int last = prepared.pages.size() - 1;
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        first = std::max(first, printer->fromPage() - 1);
        last = std::min(last, printer->toPage() - 1);
    }
    if (first > last)
        return PrintOutcome::Cancelled;
    QPainter painter;
    if (!platform::beginJob(painter, *printer)) {
        platform::error(parent, QStringLiteral("Attenzione: impossibile avviare la stampa sulla stampante scelta."));
        return PrintOutcome::Failed;
    }
    // The target is the whole paper in device pixels, so drawPage scales template units straight
    // to the sheet.
    const QRectF target(QPointF(0, 0), printer->paperRect(QPrinter::DevicePixel).size());
    // Printers that cannot make copies themselves get the document again.
    const int copies = printer->supportsMultipleCopies() ? 1 : std::max(1, printer->copyCount());
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0)
            printer->newPage();
        drawPages(painter, prepared, target, [&] { printer->newPage(); }, first, last);
    }
    painter.end();
    return PrintOutcome::Printed;
}

bool exportPdf(const PreparedReport &prepared, const QString &fileName)
{
    // The margins are removed so the writer's page is the whole sheet, which matches prepared
    // pages that include their margins. The result of painter.end() tells whether the writing
    // finished.
    QPdfWriter writer(fileName);
    writer.setTitle(prepared.name);
    QPageLayout layout = prepared.layout;
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    writer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QRectF target(0, 0, writer.width(), writer.height());
    drawPages(painter, prepared, target, [&] { writer.newPage(); });
    return painter.end();
}

QString dateText() { return DateToText(Clock::today()); }

// 24-hour time with seconds, such as 14:05:09.
QString timeText() { return Clock::now().time().toString(QStringLiteral("HH:mm:ss")); }

} // namespace report
