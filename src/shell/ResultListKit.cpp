#include "shell/ResultListKit.h"

#include "common/TextRoutines.h"
#include "platform/Messages.h"
#include "shell/Controls.h"
#include "shell/EventWatch.h"
#include "shell/FieldKeys.h"
#include "shell/FocusFrame.h"
#include "shell/Fonts.h"
#include "shell/Pictures.h"

#include <QAbstractListModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QGlyphRun>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRawFont>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kit {

namespace {

constexpr int ItemWidth = 1600;
// A little air between the lines of the fixed-pitch font.
constexpr int ItemSpacing = 4;
// Characters one click on an arrow of the horizontal bar moves the lines by.
constexpr int HorizontalStepColumns = 4;

const QColor DarkCyan(0x00, 0x8B, 0x8B);
const QColor Crimson(0xDC, 0x14, 0x3C);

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

void drawLine(QPainter *painter, const QStyleOptionViewItem &opt, const QRect &box, qreal left, const QString &text)
{
    QTextLayout layout(text, opt.font, painter->device());
    QTextLine line = layOut(layout, opt, box);
    layout.draw(painter, QPointF(left, box.top() + (box.height() - line.height()) / 2));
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
    const qreal height = std::ceil(raw.ascent() + raw.descent());
    const qreal baseline = box.top() + (box.height() - height) / 2 + raw.ascent();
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

// A line cut short, drawn the style's way.
void drawElided(QPainter *painter, const QFont &font, const QRectF &box, const QString &text)
{
    painter->setFont(font);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// Items wider than the list, so that long lines scroll sideways.
class WideItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The style measures a line by laying all of it out, shaping every
    // character, each time a list is filled. A line whose characters each
    // fill one column is as tall as any one of them, and no wider than an
    // item when its columns say so: its first character is measured instead.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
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
    // item text lays a line out three times (to measure, to see whether to
    // cut it short, to draw); a line is one run of text, laid out once here,
    // or only its columns in view, and cut short the style's way only when
    // it is too long. The line with the focus is left to the style whole: the
    // style puts its focus frame over the text, each style its own way.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (option.state & QStyle::State_HasFocus) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const QString text = opt.text;
        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasDisplay;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (!text.isEmpty())
            drawText(painter, opt, style, text);
    }

protected:
    // A list line is one line. The style breaks a line where it holds a line
    // break, which only a stored value written by something else can bring
    // (the program's own fields take none): it is shown as a blank, and the
    // line goes on after it. The line itself keeps it.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The item's text has each new line as a line separator already.
        if (option->text.contains(QChar::LineSeparator))
            option->text.replace(QChar::LineSeparator, QLatin1Char(' '));
    }

private:
    static void drawText(QPainter *painter, const QStyleOptionViewItem &opt, QStyle *style, const QString &text)
    {
        const QWidget *widget = opt.widget;
        QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect box = opt.rect.adjusted(margin, 0, -margin, 0);

        painter->save();
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                       : QPalette::Text));
        const auto *view = qobject_cast<const QAbstractScrollArea *>(widget);
        const qreal advance = view && opt.direction == Qt::LeftToRight ? columnWidth(opt.font, painter->device()) : 0;
        if (advance > 0 && inColumns(text, opt.font, painter->device(), advance)) {
            // Every character fills one column of the same width, so the
            // columns the viewport shows are known without laying out the
            // line: only they are laid out and drawn, where the whole line
            // would have put them. Items are far wider than the list.
            const bool tooLong = text.size() * advance > box.width();
            const QString shown = tooLong ? opt.fontMetrics.elidedText(text, opt.textElideMode, box.width()) : text;
            const qsizetype first = std::max<qsizetype>(0, qsizetype(std::floor(-box.left() / advance)) - 1);
            const qsizetype last = std::min<qsizetype>(
                shown.size(), qsizetype(std::ceil((view->viewport()->width() - box.left()) / advance)) + 1);
            if (first < last) {
                const QString part = shown.mid(first, last - first);
                const qreal left = box.left() + first * advance;
                if (tooLong)
                    drawElided(painter, opt.font, QRectF(left, box.top(), box.right() + 1 - left, box.height()), part);
                else if (!drawColumns(painter, opt.font, box, left, advance, part))
                    drawLine(painter, opt, box, left, part);
            }
        } else {
            QTextLayout layout(text, opt.font, painter->device());
            QTextLine line = layOut(layout, opt, box);
            if (line.naturalTextWidth() <= box.width())
                layout.draw(painter, QPointF(box.left(), box.top() + (box.height() - line.height()) / 2));
            else
                drawElided(painter, opt.font, box, opt.fontMetrics.elidedText(text, opt.textElideMode, box.width()));
        }
        painter->restore();
    }
};

// The style of a list box's scroll bars: the application's, each look of a
// bar drawn once into a picture and kept. Qt shares a fill that spans many
// pixel rows out to its thread pool, and the style draws a tall bar's groove,
// edges and handle with such fills: handing them over and waiting cost more
// than anything else in the first paint of a list.
class KeptScrollBarStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    static QStyle *instance()
    {
        static QPointer<KeptScrollBarStyle> style;
        if (!style) {
            style = new KeptScrollBarStyle(QStyleFactory::create(QApplication::style()->name()));
            style->setParent(qApp);
        }
        return style;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar || !painter->device()) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const qreal ratio = painter->device()->devicePixelRatio();
        // Everything the drawing depends on, written one number after
        // another: a chain of arg() calls went over the whole key each time.
        QString key = QStringLiteral("kit-scrollbar ") + QString::number(ratio, 'g', 17);
        for (const qint64 v : {qint64(bar->rect.width()), qint64(bar->rect.height()), qint64(bar->state),
                               qint64(bar->subControls), qint64(bar->activeSubControls), qint64(bar->orientation),
                               qint64(bar->minimum), qint64(bar->maximum), qint64(bar->sliderPosition),
                               qint64(bar->pageStep), qint64(bar->upsideDown), qint64(bar->direction),
                               bar->palette.cacheKey(), qint64(bar->sliderValue)}) {
            key += QLatin1Char(' ');
            key += QString::number(v);
        }
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            picture = QPixmap(bar->rect.size() * ratio);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter drawn(&picture);
            QStyleOptionSlider at = *bar;
            at.rect.moveTopLeft(QPoint(0, 0));
            QProxyStyle::drawComplexControl(control, &at, &drawn, widget);
            drawn.end();
            QPixmapCache::insert(key, picture);
        }
        drawInBands(painter, bar->rect.topLeft(), picture);
    }

private:
    // Qt shares the blending of a picture 96 pixel rows tall or more out to
    // its thread pool too, where a tall bar's few thousand pixels cost less
    // than handing them over: the kept look goes on in bands short enough to
    // be blended here. At a fractional pixel ratio a band's edge would fall
    // within a pixel, so the look goes on whole.
    static void drawInBands(QPainter *painter, const QPoint &at, const QPixmap &picture)
    {
        constexpr int BandPixelRows = 64;
        const qreal ratio = picture.devicePixelRatio();
        const int whole = qRound(ratio);
        if (whole < 1 || whole > BandPixelRows || qreal(whole) != ratio) {
            painter->drawPixmap(at, picture);
            return;
        }
        const int band = BandPixelRows / whole;
        const int height = picture.height() / whole;
        for (int y = 0; y < height; y += band) {
            const int rows = std::min(band, height - y);
            painter->drawPixmap(QRect(at.x(), at.y() + y, picture.width() / whole, rows), picture,
                                QRect(0, y * whole, picture.width(), rows * whole));
        }
    }
};

QLabel *textLine(QWidget *panel, const char *name, const QString &text, const QRect &geometry,
                 const QColor &colour = QColor())
{
    return addLabel(panel, QString::fromLatin1(name), text, geometry, verdana(12), colour);
}

QPushButton *button(QWidget *panel, const char *name, const QString &text, const QRect &geometry)
{
    auto *b = named(new QPushButton(text, panel), QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->setFont(verdana(12));
    setHandCursor(b);
    // No button of a list window is the dialog's default, so Return in the
    // list or an edit never closes or searches by itself; Return on a
    // focused button runs that button, like Space.
    b->setAutoDefault(false);
    onReturn(b, [b]() { b->click(); }, true);
    return b;
}

QLineEdit *boldEdit(QWidget *panel, const QString &name, const QRect &geometry)
{
    auto *edit = named(new QLineEdit(panel), name);
    edit->setGeometry(geometry);
    edit->setFont(verdana(12, true));
    return edit;
}

QLabel *hiddenLabel(QWidget *panel, const char *name, const QString &text)
{
    auto *label = named(new QLabel(text, panel), QString::fromLatin1(name));
    label->hide();
    return label;
}

} // namespace

// ---- the list ------------------------------------------------------------------

const ResultListItem &ResultListItem::look()
{
    static const ResultListItem item{pixelFont(QStringLiteral("Courier New"), 12), QBrush(QColor::fromRgba(0xFF000000u))};
    return item;
}

// The lines of a list box and their one look.
class ResultLineModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    // The view asks for every row's index when it lays the list out: answered
    // here without the two calls back into the model that the base class makes.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        return !parent.isValid() && column == 0 && row >= 0 && row < m_lines.size() ? createIndex(row, 0)
                                                                                    : QModelIndex();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_lines.size())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            return m_lines.at(index.row());
        case Qt::FontRole:
            return ResultListItem::look().font;
        case Qt::ForegroundRole:
            return ResultListItem::look().foreground;
        default:
            return QVariant();
        }
    }

    const QStringList &lines() const { return m_lines; }
    void replace(QStringList lines)
    {
        beginResetModel();
        m_lines.swap(lines);
        endResetModel();
    }
    void insert(int row, const QString &line)
    {
        beginInsertRows(QModelIndex(), row, row);
        m_lines.insert(row, line);
        endInsertRows();
    }

private:
    QStringList m_lines;
};

ResultListBox::ResultListBox(QWidget *parent) : QListView(parent), m_model(new ResultLineModel(this))
{
    setModel(m_model);
}

int ResultListBox::count() const { return int(m_model->lines().size()); }

QString ResultListBox::line(int row) const { return m_model->lines().value(row); }

const QStringList &ResultListBox::lines() const { return m_model->lines(); }

void ResultListBox::clear()
{
    if (count() > 0)
        m_model->replace(QStringList());
}

ResultListBox *addResultList(QWidget *parent, const QRect &geometry)
{
    auto *list = named(new ResultListBox(parent), QStringLiteral("lstRecords"));
    list->setGeometry(geometry);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every line has the one font, so the view need not measure each. The
    // view has it too: a line's font is then the view's own, already matched
    // to a face, not a copy looked up again for each line painted.
    list->setUniformItemSizes(true);
    list->setFont(ResultListItem::look().font);
    list->setItemDelegate(new WideItemDelegate(list));
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->horizontalScrollBar()->setStyle(KeptScrollBarStyle::instance());
    list->verticalScrollBar()->setStyle(KeptScrollBarStyle::instance());
    // An arrow of the horizontal bar moves the lines a few characters; left
    // to the view, it would move them by a whole item's width. Set here, the
    // view leaves it alone when it lays the items out again.
    list->horizontalScrollBar()->setSingleStep(
        qRound(QFontMetricsF(ResultListItem::look().font).horizontalAdvance(QLatin1Char('M')) * HorizontalStepColumns));
    return list;
}

void addResultLine(ResultListBox *list, const QString &line)
{
    list->m_model->insert(resultlist::insertPosition(list->lines(), line), line);
}

void fillResultList(ResultListBox *list, QStringList lines)
{
    resultlist::sortLines(lines);
    list->m_model->replace(std::move(lines));
    finishResultList(list);
}

void finishResultList(ResultListBox *list)
{
    // The delegate already gives every item its width; what is left is to
    // show both bars whatever the list holds.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->doItemsLayout();
}

QStringList resultLines(const ResultListBox *list) { return list->lines(); }

int selectedResultLine(const ResultListBox *list)
{
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void selectResultLine(ResultListBox *list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    if (!index.isValid())
        return;
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(index);
}

void findInResultList(QWidget *window, ResultListBox *list, const QString &key, QString &lastSearchKey)
{
    if (list->count() == 0) {
        platform::plain(window, QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    try {
        if (selectedResultLine(list) < 0)
            selectResultLine(list, 0);
        selectResultLine(list, resultlist::FindInList(resultLines(list), selectedResultLine(list), key, lastSearchKey));
    } catch (...) {
        // A find that goes wrong simply finds nothing.
    }
}

// ---- the list panel ----------------------------------------------------------------

ResultListPanel buildResultListPanel(QWidget *panel, const QString &bannerResource, bool withCount)
{
    ResultListPanel p;
    p.imgLogo = addPicture(panel, QStringLiteral("imgLogo"), bannerResource, QRect(16, 8, 801, 60));
    p.lblRigo01 = textLine(panel, "lblRigo01",
                           QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in elenco da "
                                          "cercare e premere il pulsante Trova."),
                           QRect(16, 76, 801, 18));
    p.lblRigo02 = textLine(panel, "lblRigo02",
                           QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, "
                                          "fare di nuovo clic su Trova."),
                           QRect(16, 96, 801, 18));
    p.txtTrova = boldEdit(panel, QStringLiteral("txtTrova"), QRect(16, 122, 681, 30));
    p.btnTrova = button(panel, "btnTrova", QStringLiteral("Trova"), QRect(707, 121, 110, 32));
    p.lstRecords = addResultList(panel, QRect(16, 162, 801, 273));
    p.lblRigo03 = textLine(panel, "lblRigo03",
                           QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic."),
                           QRect(16, 442, 801, 18), Crimson);
    if (withCount) {
        p.lblTrovate = textLine(panel, "lblTrovate", QStringLiteral("Il presente elenco contiene 0 schede."),
                                QRect(16, 464, 801, 18), DarkCyan);
    }
    p.btnStampa = button(panel, "btnStampa", QStringLiteral("Stampa"), QRect(587, 487, 110, 32));
    p.btnChiudi = button(panel, "btnChiudi", QStringLiteral("Chiudi"), QRect(707, 487, 110, 32));

    QPushButton *trova = p.btnTrova;
    // Swallowed, so that the dialog's default button does not run as well:
    // Return only takes the user to Trova.
    onReturn(p.txtTrova, [trova]() { trova->setFocus(Qt::TabFocusReason); }, true);
    return p;
}

QString resultCountText(int lines)
{
    return QStringLiteral("Il presente riepilogo contiene ") + QString::number(lines) + QStringLiteral(" schede.");
}

// ---- the filter panel ----------------------------------------------------------------

FilterPanel buildFilterPanel(QWidget *panel, const QList<FilterField> &fields)
{
    FilterPanel p;
    p.lblRigo04 = textLine(panel, "lblRigo04",
                           QStringLiteral("Immettere nei campi prescelti una o più parole consecutive presenti nelle "
                                          "schede da trovare e premere il pulsante Cerca."),
                           QRect(16, 16, 801, 18));
    p.lblRigo05 = textLine(panel, "lblRigo05", QStringLiteral("Lasciare in bianco tutti gli altri campi."),
                           QRect(16, 36, 801, 18));
    p.lblRigo06 = textLine(panel, "lblRigo06",
                           QStringLiteral("Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente."),
                           QRect(16, 56, 801, 18));

    const int columnLeft[2] = {24, 428};
    const int columnWidth = 381;
    for (int i = 0; i < fields.size(); ++i) {
        const int column = i % 2;
        const int top = 96 + (i / 2) * 68;
        QLabel *caption = addLabel(panel, QStringLiteral("lblCampo%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                   QString::fromUtf8(fields[i].caption),
                                   QRect(columnLeft[column], top, columnWidth, 20),
                                   verdana(12));
        QLineEdit *edit = boldEdit(panel, QString::fromLatin1(fields[i].edit),
                                   QRect(columnLeft[column], top + 22, columnWidth, 30));
        addFocusFrame(edit);
        p.captions.append(caption);
        p.edits.append(edit);
    }
    for (int i = 1; i < p.edits.size(); ++i)
        QWidget::setTabOrder(p.edits[i - 1], p.edits[i]);
    returnChain(QList<QWidget *>(p.edits.cbegin(), p.edits.cend()));

    p.lblAttendere = textLine(panel, "lblAttendere", QStringLiteral("Ricerca schede in corso. Attendere..."),
                              QRect(24, 448, 500, 20), DarkCyan);
    p.lblAttendere->hide();
    p.btnAnnulla = button(panel, "btnAnnulla", QStringLiteral("Chiudi"), QRect(587, 487, 110, 32));
    p.btnCerca = button(panel, "btnCerca", QStringLiteral("Cerca"), QRect(707, 487, 110, 32));
    if (!p.edits.isEmpty())
        QWidget::setTabOrder(p.edits.last(), p.btnAnnulla);
    QWidget::setTabOrder(p.btnAnnulla, p.btnCerca);
    p.lblConta = hiddenLabel(panel, "lblConta", QStringLiteral("0"));
    p.lblMemory = hiddenLabel(panel, "lblMemory", QStringLiteral("lblMemory"));

    QLabel *notice = p.lblAttendere;
    watch(p.btnCerca, [notice](QObject *, QEvent *event) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            notice->show();
            // Painted now: the click's scan holds the event loop until it ends.
            notice->repaint();
        }
        return false;
    });
    return p;
}

int countFilledFilters(const QList<QLineEdit *> &edits)
{
    int n = 0;
    for (const QLineEdit *edit : edits) {
        if (!TrimText(edit->text()).isEmpty())
            ++n;
    }
    return n;
}

} // namespace kit
