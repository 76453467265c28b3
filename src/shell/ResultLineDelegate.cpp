#include "shell/ResultLineDelegate.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kit {

namespace {

// A little air between the lines of the fixed-pitch font.
constexpr int ItemSpacing = 4;

// The width of one column of `font`, or 0 unless the font is fixed-pitch.
qreal columnWidth(const QFont &font, QPaintDevice *device)
{
    if (!QFontInfo(font).fixedPitch())
        return 0;
    const QFontMetricsF metrics(font, device);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
    return metrics.horizontalAdvance(QLatin1Char('i')) == advance ? advance : 0;
}

// Whether each character of `text`, and the ellipsis an elided line ends
// with, is one column of `font`: printable ASCII always is; anything else
// only when the font itself has it at the column's width (a character the
// font lacks comes from another font, with another width). A control or
// format character never is, whatever the font gives it: a tab reaches the
// next tab stop, a soft hyphen is not shown.
bool inColumns(const QString &text, const QFont &font, QPaintDevice *device, qreal advance)
{
    std::optional<QFontMetricsF> metrics;
    const auto oneColumn = [&](QChar c) {
        if (!metrics)
            metrics.emplace(font, device);
        const QChar::Category category = c.category();
        return !c.isSurrogate() && category != QChar::Mark_NonSpacing && category != QChar::Other_Control
            && category != QChar::Other_Format && metrics->inFont(c) && metrics->horizontalAdvance(c) == advance;
    };
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            continue;
        if (!oneColumn(c))
            return false;
    }
    return oneColumn(QChar(0x2026));
}

// One run of text on one line, as the style's item text sets it. The glyphs
// are kept for drawing: a layout lets them go when laid out, and drawing it
// then shapes the text again, which is most of what painting a line costs.
QTextLine layOut(QTextLayout &layout, const QStyleOptionViewItem &opt, const QRect &box)
{
    layout.setCacheEnabled(true);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(box.width());
    layout.endLayout();
    return line;
}

// The top of a line `height` tall in `box`, where the style's item text puts
// it: centred, the box's half and the line's each rounded down on its own.
int lineTop(const QRect &box, qreal height)
{
    return box.top() + box.height() / 2 - int(height) / 2;
}

void drawLine(QPainter *painter, const QStyleOptionViewItem &opt, const QRect &box, qreal left, const QString &text)
{
    QTextLayout layout(text, opt.font, painter->device());
    QTextLine line = layOut(layout, opt, box);
    layout.draw(painter, QPointF(left, lineTop(box, line.height())));
}

// Columns of a line put straight where a layout of them puts their glyphs:
// each is one glyph of the font itself, as wide as the others, so nothing is
// to be shaped, and shaping was most of what drawing a line cost. A blank
// glyph leaves no mark and is passed over: lines are padded with blanks.
// False, and nothing drawn, when the font has no glyph for one of them.
bool drawColumns(QPainter *painter, const QFont &font, const QRect &box, qreal left, qreal advance,
                 const QString &text)
{
    const QRawFont raw = QRawFont::fromFont(font);
    QList<quint32> glyphs = raw.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.contains(0u))
        return false;
    // A layout's line is as tall as the font's ascent and descent, rounded
    // up, and centred in the box; the glyphs stand on its baseline.
    const qreal baseline = lineTop(box, std::ceil(raw.ascent() + raw.descent())) + raw.ascent();
    const QList<quint32> blanks = raw.glyphIndexesForString(QStringLiteral(" "));
    const quint32 blank = blanks.size() == 1 && raw.boundingRect(blanks.first()).isEmpty() ? blanks.first() : 0;
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qsizetype kept = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] == blank)
            continue;
        glyphs[kept++] = glyphs[i];
        positions.append(QPointF(left + i * advance, baseline));
    }
    if (kept == 0)
        return true;
    glyphs.resize(kept);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter->drawGlyphRun(QPointF(), run);
    return true;
}

// The colour of a line's text in the state its item is in.
QColor textColour(const QStyleOptionViewItem &opt)
{
    QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    return opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text);
}

} // namespace

// The style measures a line by laying all of it out, shaping every
// character, each time a list is filled. A line whose characters each
// fill one column is as tall as any one of them, and no wider than an
// item when its columns say so: its first character is measured instead.
QSize ResultLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const qreal advance = columnWidth(opt.font, nullptr);
    // A column to spare: the item's width then holds the line whatever
    // the rounding of its measure.
    if (advance > 0 && opt.text.size() > 1 && (opt.text.size() + 1) * advance + 2 * margin <= ItemWidth
        && inColumns(opt.text, opt.font, nullptr, advance))
        opt.text.truncate(1);
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    size.setWidth(std::max(size.width(), ItemWidth));
    size.setHeight(size.height() + ItemSpacing);
    return size;
}

// The style draws a line's background and selection as for any item. Its
// item text lays a line out three times (to measure, to see whether to cut
// it short, to draw); a line is one run of text, laid out once here, or only
// its columns in view. A line too long for its item, which the style cuts
// short, and the line with the focus, over whose text the style puts its
// focus frame each style its own way, are left to the style whole.
void ResultLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (option.state & QStyle::State_HasFocus) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect box = opt.rect.adjusted(margin, 0, -margin, 0);
    const QString text = opt.text;
    const auto *view = qobject_cast<const QAbstractScrollArea *>(widget);
    const qreal advance = !text.isEmpty() && view && opt.direction == Qt::LeftToRight
        ? columnWidth(opt.font, painter->device())
        : 0;
    const bool columns = advance > 0 && inColumns(text, opt.font, painter->device(), advance);
    std::optional<QTextLayout> layout;
    QTextLine line;
    if (!text.isEmpty() && !columns) {
        layout.emplace(text, opt.font, painter->device());
        line = layOut(*layout, opt, box);
    }
    if (columns ? text.size() * advance > box.width() : layout && line.naturalTextWidth() > box.width()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasDisplay;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (text.isEmpty())
        return;
    painter->save();
    painter->setPen(textColour(opt));
    if (columns) {
        // Every character fills one column of the same width, so the columns
        // the viewport shows are known without laying out the line: only they
        // are laid out and drawn, where the whole line would have put them.
        // Items are far wider than the list.
        const qsizetype first = std::max<qsizetype>(0, qsizetype(std::floor(-box.left() / advance)) - 1);
        const qsizetype last = std::min<qsizetype>(
            text.size(), qsizetype(std::ceil((view->viewport()->width() - box.left()) / advance)) + 1);
        if (first < last) {
            const QString part = text.mid(first, last - first);
            const qreal left = box.left() + first * advance;
            if (!drawColumns(painter, opt.font, box, left, advance, part))
                drawLine(painter, opt, box, left, part);
        }
    } else {
        layout->draw(painter, QPointF(box.left(), lineTop(box, line.height())));
    }
    painter->restore();
}

// A list line is one line. The style breaks a line where it holds a line
// break, which only a stored value written by something else can bring
// (the program's own fields take none): it is shown as a blank, and the
// line goes on after it. The line itself keeps it.
void ResultLineDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The item's text has each new line as a line separator already.
    if (option->text.contains(QChar::LineSeparator))
        option->text.replace(QChar::LineSeparator, QLatin1Char(' '));
}

} // namespace kit
