// The result list box: its lines' look and order, finishing, and Trova; and
// the list windows when memory cannot hold their lines.

#include "common/MemoryRoom.h"
#include "shell/ResultListKit.h"
#include "shell/ResultListPanels.h"
#include "shell/ResultListWindow.h"
#include "support/FailingAllocations.h"
#include "support/Fakes.h"
#include "support/ResultListTesting.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStyle>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// Set in the child runs of the test: the screen scale and the style it runs under.
const char ChildVariable[] = "CORVALUME_LIST_LOOK_CHILD";

// What the list gives the view to draw line `row` with.
QFont lineFont(const kit::ResultListBox *list, int row)
{
    return list->model()->index(row, 0).data(Qt::FontRole).value<QFont>();
}
QBrush lineColour(const kit::ResultListBox *list, int row)
{
    return list->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>();
}

// Lines of every kind the list meets: short and long, in the font's columns
// or not (accents the font has, a tab, a soft hyphen, control characters,
// characters from another font, a combining accent), around the item's width.
QList<QPair<const char *, QString>> lineKinds()
{
    QList<QPair<const char *, QString>> kinds = {
        {"short", QStringLiteral("Rossi Mario")},
        {"two characters", QStringLiteral("ab")},
        {"one character", QStringLiteral("x")},
        {"blanks first", QStringLiteral("   rosa  ")},
        {"accents", QStringLiteral("Città: Forlì  € 1.250,00  Perché è così")},
        {"project line", QStringLiteral("Ristrutturazione Scuola                   Cod. PRJ-2024-0001  "
                                        "Inizio: 03/02/2024  Scad. 31/12/2025  Rossi Mario  Tel. 333 1234567")},
        {"tab", QStringLiteral("a\tb")},
        {"soft hyphen", QStringLiteral("Rossi\u00adMario e poi altro testo")},
        {"soft hyphen, long", QStringLiteral("Rossi\u00adMario ") + QString(150, QLatin1Char('x')) + QStringLiteral(" fine")},
        {"no-break space", QStringLiteral("Rossi\u00a0Mario e poi altro testo")},
        {"control characters", QStringLiteral("Rossi\u0085Mario\u007f e poi altro testo")},
        {"another font", QStringLiteral("Rossi \u4e2d\u6587 Mario")},
        {"combining accent", QStringLiteral("Rossi e\u0301 Mario")},
    };
    static const char *const columnNames[] = {"200 columns", "218 columns", "219 columns", "220 columns",
                                              "221 columns", "222 columns", "223 columns", "300 columns"};
    const int columns[] = {200, 218, 219, 220, 221, 222, 223, 300};
    for (int i = 0; i < 8; ++i)
        kinds.append({columnNames[i], QString(columns[i], QLatin1Char('x'))});
    return kinds;
}

// The style's own drawing and measure of a line, in the result list's items:
// 1600 wide at least, a little air added.
class StyleItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return QSize(std::max(size.width(), 1600), size.height() + 4);
    }
};

// A list window as the four list windows with a find box are made: the list
// sits where theirs does, on their panel, in their frame.
class ListWindow : public ResultListWindow
{
public:
    ListWindow()
        : ResultListWindow(nullptr, Setup{"frmElenco", QStringLiteral("Elenco"), resultlist::ListKind::Renewals,
                                          QStringLiteral("Elenco"), QStringLiteral(":/pictures/logo.svg"), false})
    {
    }
    kit::ResultListBox *list() const { return lstRecords; }
    QPushButton *elsewhere() const { return btnChiudi; }

protected:
    void loadLine(const QString &) override {}
    void shown() override {}
};

// Lines enough for the sort to take threads of its own, in no order.
QStringList linesForThreads()
{
    QRandomGenerator random(3);
    QStringList lines;
    for (int i = 0; i < 40000; ++i) {
        lines.append(QStringLiteral("%1 Rossi Mario  Cod. PRJ-2024-%2")
                         .arg(QChar(u'A' + random.bounded(26)))
                         .arg(random.bounded(100000), 5, 10, QLatin1Char('0')));
    }
    return lines;
}

// The read of the list windows below: it gives `lines`, then arms the
// failure of the `nth` allocation after it (0: none), which is disarmed as
// soon as the lines start going into the list box. What fails is the memory
// the lines take on their way to the list, not what the widgets take.
class ArmedRead
{
public:
    explicit ArmedRead(kit::ResultListBox *list)
    {
        QObject::connect(list->model(), &QAbstractItemModel::modelAboutToBeReset, list,
                         [] { failingallocations::disarm(); });
    }
    QStringList operator()() const
    {
        const QStringList read = lines;
        if (nth > 0)
            failingallocations::failNth(nth);
        return read;
    }
    QStringList lines;
    long long nth = 0;
};

// A list window that reads its lines once shown, as the overdue and renewal
// lists do.
class ReadingListWindow : public ResultListWindow
{
public:
    ReadingListWindow()
        : ResultListWindow(nullptr, Setup{"frmElenco", QStringLiteral("Elenco"), resultlist::ListKind::Renewals,
                                          QStringLiteral("Elenco"), QStringLiteral(":/pictures/logo.svg"), false}),
          read(lstRecords)
    {
    }
    ArmedRead read;

protected:
    void loadLine(const QString &) override {}
    void shown() override { listWhenShown([this] { return read(); }); }
};

// A search with one filter, whose search gives every line.
class ReadingSearchWindow : public SearchWindow
{
public:
    ReadingSearchWindow()
        : SearchWindow(nullptr,
                       Setup{"frmTrova", QStringLiteral("Trova"), resultlist::ListKind::WorkerSearch,
                             QStringLiteral("Trova"), QStringLiteral(":/pictures/logo.svg"), true},
                       {{"txtNome", "Nome", 0}}),
          read(lstRecords)
    {
    }
    ArmedRead read;

protected:
    void loadLine(const QString &) override {}
    QStringList searchLines(const FieldSearch &) override { return read(); }
};

// The whole window as it is on the screen, one device pixel to a pixel. A
// grab's pixels start out unset, and at a fractional scale the window's
// panel leaves a pixel of its edge part covered: the picture starts out
// black, so that both grabs show the same there.
QImage grabWindow(QWidget *window)
{
    QCoreApplication::processEvents();
    const qreal ratio = window->devicePixelRatio();
    QImage image(QSizeF(window->size() * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    window->render(&image);
    return image;
}

// The lines are given to the style: the stock delegate draws them, in items
// of the list's size, and the style draws the scroll bars.
void handToTheStyle(QListView *list)
{
    const int values[2] = {list->horizontalScrollBar()->value(), list->verticalScrollBar()->value()};
    list->setItemDelegate(new StyleItemDelegate(list));
    list->horizontalScrollBar()->setStyle(QApplication::style());
    list->verticalScrollBar()->setStyle(QApplication::style());
    list->doItemsLayout();
    list->horizontalScrollBar()->setValue(values[0]);
    list->verticalScrollBar()->setValue(values[1]);
}

// Where two pictures of the same size first differ, for the failure message.
QString firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("first at device pixel %1,%2").arg(x).arg(y);
        }
    }
    return QString();
}

} // namespace

class TestResultListKit : public QObject
{
    Q_OBJECT

private slots:
    void linesLookAndOrder()
    {
        QWidget panel;
        kit::ResultListBox *list = kit::addResultList(&panel, QRect(0, 0, 801, 273));
        QCOMPARE(list->objectName(), QStringLiteral("lstRecords"));
        for (const char *line : {"Beta", "alfa", "Gamma", "beta"})
            kit::addResultLine(list, QString::fromLatin1(line));
        QCOMPARE(kit::resultLines(list), (QStringList{"alfa", "Beta", "beta", "Gamma"}));
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->model()->rowCount(), 4);
        QCOMPARE(list->model()->index(3, 0).data().toString(), QStringLiteral("Gamma"));

        QCOMPARE(lineFont(list, 0).family(), QStringLiteral("Courier New"));
        QCOMPARE(lineFont(list, 0).pixelSize(), 12);
        QCOMPARE(lineColour(list, 0).color().rgba(), 0xFF000000u);
        QCOMPARE(kit::selectedResultLine(list), -1);
    }

    void fillFinishes()
    {
        QWidget panel;
        panel.resize(900, 400);
        kit::ResultListBox *list = kit::addResultList(&panel, QRect(0, 0, 801, 273));
        kit::addResultLine(list, QStringLiteral("old"));
        kit::fillResultList(list, {"rosso", "Rosa", "verde", "rosso"});
        QCOMPARE(kit::resultLines(list), (QStringList{"Rosa", "rosso", "rosso", "verde"}));
        QCOMPARE(list->model()->rowCount(), 4);
        for (int i = 0; i < list->count(); ++i) {
            QCOMPARE(lineFont(list, i).family(), QStringLiteral("Courier New"));
            QCOMPARE(lineFont(list, i).pixelSize(), 12);
            QCOMPARE(lineColour(list, i).color().rgba(), 0xFF000000u);
        }
        QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(list->visualRect(list->model()->index(0, 0)).width(), 1600);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Wider than the list: the lines scroll sideways.
        QVERIFY(list->horizontalScrollBar()->maximum() > 0);
    }

    // An arrow of the horizontal bar moves the lines a few characters, not
    // a whole item's width, and so it stays after the list is filled again.
    void horizontalArrowStepsAFewCharacters()
    {
        QWidget panel;
        panel.resize(900, 400);
        kit::ResultListBox *list = kit::addResultList(&panel, QRect(0, 0, 801, 273));
        kit::fillResultList(list, {QString(300, QLatin1Char('x')), QStringLiteral("rosa")});
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const qreal column = QFontMetricsF(kit::ResultListItem::look().font).horizontalAdvance(QLatin1Char('M'));
        QScrollBar *bar = list->horizontalScrollBar();
        for (int fill = 0; fill < 2; ++fill) {
            if (fill == 1)
                kit::fillResultList(list, {QString(200, QLatin1Char('y'))});
            QCoreApplication::processEvents();
            bar->setValue(0);
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QVERIFY2(bar->value() >= column && bar->value() <= 8 * column, qPrintable(QString::number(bar->value())));
            const int once = bar->value();
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QCOMPARE(bar->value(), 2 * once);
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            QCOMPARE(bar->value(), once);
        }
    }

    // The list's scroll bars, whose looks are kept once drawn, look exactly
    // as the application's style draws them, wherever they stand, one look
    // after another.
    void scrollBarsDrawnAsTheStyleDraws()
    {
        QWidget window;
        window.resize(900, 400);
        kit::ResultListBox *list = kit::addResultList(&window, QRect(0, 0, 801, 273));
        QStringList lines;
        for (int i = 0; i < 2000; ++i)
            lines << QStringLiteral("Rossi Mario %1 ").arg(i) + QString(150, QLatin1Char('x'));
        kit::fillResultList(list, lines);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (QScrollBar *bar : {list->verticalScrollBar(), list->horizontalScrollBar()}) {
            QVERIFY(bar->maximum() > 0);
            QStyle *kept = bar->style();
            for (const int value : {0, bar->maximum() / 3, bar->maximum(), 1, 0}) {
                bar->setValue(value);
                const QImage shown = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
                bar->setStyle(QApplication::style());
                const QImage drawn = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
                bar->setStyle(kept);
                QVERIFY2(shown == drawn, qPrintable(QStringLiteral("%1 at %2").arg(bar->orientation()).arg(value)));
            }
        }
    }

    // The user's ways through the list: typing a line's first letters goes
    // to it, the arrows move along, a click chooses one line only.
    void userPicksLines()
    {
        QWidget panel;
        panel.resize(900, 400);
        kit::ResultListBox *list = kit::addResultList(&panel, QRect(0, 0, 801, 273));
        kit::fillResultList(list, {"verde", "rosa", "Rosso", "blu"});
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        list->setFocus();
        QTest::keyClicks(list, QStringLiteral("ro"));
        QCOMPARE(kit::selectedResultLine(list), 1);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(kit::selectedResultLine(list), 2);
        const auto at = [list](int row) {
            return list->visualRect(list->model()->index(row, 0)).topLeft() + QPoint(20, 4);
        };
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at(3));
        QCOMPARE(list->selectionModel()->selectedIndexes().size(), 1);
        QCOMPARE(kit::selectedResultLine(list), 3);
        QCOMPARE(list->line(3), QStringLiteral("verde"));

        list->clear();
        QCOMPARE(list->count(), 0);
        QCOMPARE(list->model()->rowCount(), 0);
        QCOMPARE(kit::selectedResultLine(list), -1);
    }

    void trova()
    {
        FakeMessages messages;
        QWidget panel;
        kit::ResultListBox *list = kit::addResultList(&panel, QRect(0, 0, 801, 273));
        QString last = QStringLiteral("ros");
        kit::findInResultList(&panel, list, QStringLiteral("ros"), last);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, platform::MessageKind::Plain);
        QCOMPARE(messages.last().text, QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        QCOMPARE(last, QStringLiteral("ros"));  // left alone on an empty list

        kit::fillResultList(list, {"rosa", "rosso", "verde"});
        last.clear();
        kit::findInResultList(&panel, list, QStringLiteral("ros"), last);
        QCOMPARE(kit::selectedResultLine(list), 0);
        kit::findInResultList(&panel, list, QStringLiteral("ros"), last);
        QCOMPARE(kit::selectedResultLine(list), 1);
        kit::findInResultList(&panel, list, QStringLiteral("ros"), last);
        QCOMPARE(kit::selectedResultLine(list), 0);
        kit::selectResultLine(list, 2);
        kit::findInResultList(&panel, list, QStringLiteral("nero"), last);
        QCOMPARE(kit::selectedResultLine(list), 2);
        QCOMPARE(messages.count(), 1);
    }

    // A narrow list scrolled sideways shows the very pixels a list wide
    // enough for whole lines shows at the same place: lines short, long and
    // cut short, plain and selected, whatever the offset.
    void scrolledLinesDrawnAlike_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("start") << 0;
        QTest::newRow("within a column") << 37;
        QTest::newRow("middle") << 400;
        QTest::newRow("end") << 100000;
    }
    void scrolledLinesDrawnAlike()
    {
        QFETCH(int, offset);
        const QStringList lines = {QStringLiteral("Rossi Mario"),
                                   QStringLiteral("PRJ-0001  Ristrutturazione ") + QString(60, QLatin1Char('x'))
                                       + QStringLiteral(" Città: Forlì  € 1.250,00 ") + QString(40, QLatin1Char('y')),
                                   QString(120, QLatin1Char('a')) + QString(200, QLatin1Char('Z')),
                                   QStringLiteral("a\tb  \u00e8  \u4e2d\u6587 \u0301fine")};
        // One window, the focus elsewhere: both lists in the same state.
        QWidget window;
        window.resize(1700, 460);
        auto *elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(0, 420, 100, 30);
        kit::ResultListBox *whole = kit::addResultList(&window, QRect(0, 0, 1700, 200));
        kit::ResultListBox *part = kit::addResultList(&window, QRect(0, 210, 801, 200));
        for (kit::ResultListBox *list : {whole, part}) {
            kit::fillResultList(list, lines);
            kit::selectResultLine(list, 1);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        elsewhere->setFocus();
        // Exactly an item wide: a wider view would widen its items as well.
        whole->resize(whole->width() - (whole->viewport()->width() - 1600), whole->height());
        QCOMPARE(whole->viewport()->width(), 1600);
        QCOMPARE(whole->horizontalScrollBar()->maximum(), 0);
        part->horizontalScrollBar()->setValue(offset);
        const int scrolled = part->horizontalScrollBar()->value();
        QVERIFY(scrolled > 0 || offset == 0);

        const QImage shown = part->viewport()->grab().toImage();
        const QImage expected = whole->viewport()->grab(QRect(QPoint(scrolled, 0), part->viewport()->size())).toImage();
        QCOMPARE(shown.size(), expected.size());
        QVERIFY(shown.convertToFormat(QImage::Format_RGB32) == expected.convertToFormat(QImage::Format_RGB32));
    }

    // A line break inside a stored value (a record written by something
    // else: the program's own fields take none) leaves its line one line
    // tall, the break shown as a blank; as the first line it would otherwise
    // make every line of the list as tall as two.
    void lineBreakInAValueKeepsOneLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("new line") << QStringLiteral("Bianchi Mario    nota\nsul contratto");
        QTest::newRow("carriage return and new line") << QStringLiteral("Bianchi Mario    nota\r\nsul contratto");
        QTest::newRow("line separator") << QStringLiteral("Bianchi Mario    nota\u2028sul contratto");
    }
    void lineBreakInAValueKeepsOneLine()
    {
        QFETCH(QString, line);
        QString blanked = line;
        blanked.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QChar(0x2028), QLatin1Char(' '));
        QWidget window;
        window.resize(820, 420);
        kit::ResultListBox *list = kit::addResultList(&window, QRect(0, 0, 801, 200));
        kit::fillResultList(list, {line, QStringLiteral("Rossi Anna")});
        kit::ResultListBox *expected = kit::addResultList(&window, QRect(0, 210, 801, 200));
        kit::fillResultList(expected, {blanked, QStringLiteral("Rossi Anna")});
        auto *elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(0, 415, 100, 5);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        elsewhere->setFocus();
        for (QListView *view : {static_cast<QListView *>(list), static_cast<QListView *>(expected)})
            view->selectionModel()->setCurrentIndex(view->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
        for (int row = 0; row < 2; ++row)
            QCOMPARE(list->visualRect(list->model()->index(row, 0)), expected->visualRect(expected->model()->index(row, 0)));
        QCOMPARE(list->viewport()->grab().toImage(), expected->viewport()->grab().toImage());
        // What the line holds is left as it was, for finding it and for
        // knowing which record it stands for.
        QCOMPARE(list->model()->index(0, 0).data().toString(), line);
    }

    // Each line's item is as tall and as wide as the style measures the
    // line, 1600 wide at least and a little air added.
    void lineSizeAsTheStyleMeasures_data()
    {
        QTest::addColumn<QString>("line");
        for (const auto &[name, line] : lineKinds())
            QTest::newRow(name) << line;
    }
    void lineSizeAsTheStyleMeasures()
    {
        QFETCH(QString, line);
        QWidget window;
        kit::ResultListBox *list = kit::addResultList(&window, QRect(0, 0, 801, 273));
        kit::fillResultList(list, {line});
        QListView styled(&window);
        styled.setFont(list->font());
        styled.setItemDelegate(new StyleItemDelegate(&styled));
        QStringListModel model({line});
        styled.setModel(&model);
        const QSize expected = styled.sizeHintForIndex(model.index(0, 0));
        QCOMPARE(list->sizeHintForIndex(list->model()->index(0, 0)), expected);
        QCOMPARE(list->visualRect(list->model()->index(0, 0)).size(), expected);
    }

    // The lines look exactly as the style draws them in items of the same
    // size: plain, chosen, with the focus, scrolled sideways, and cut short
    // where too long.
    void linesDrawnAsTheStyleDraws_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("focused");
        for (const auto &[name, line] : lineKinds()) {
            for (const int offset : {0, 37, 100000}) {
                for (const bool focused : {false, true})
                    QTest::addRow("%s, at %d%s", name, offset, focused ? ", focused" : "") << line << offset << focused;
            }
        }
    }
    void linesDrawnAsTheStyleDraws()
    {
        QFETCH(QString, line);
        QFETCH(int, offset);
        QFETCH(bool, focused);
        QWidget window;
        window.resize(1700, 460);
        auto *elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(0, 420, 100, 30);
        kit::ResultListBox *list = kit::addResultList(&window, QRect(0, 0, 801, 200));
        kit::fillResultList(list, {line, QStringLiteral("zz ") + line, QStringLiteral("zzz ") + line});
        QListView *styled = kit::addResultList(&window, QRect(0, 210, 801, 200));
        styled->setItemDelegate(new StyleItemDelegate(styled));
        styled->setModel(list->model());
        styled->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        styled->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QImage images[2];
        for (int v = 0; v < 2; ++v) {
            QListView *view = v == 0 ? static_cast<QListView *>(list) : styled;
            view->horizontalScrollBar()->setValue(offset);
            view->selectionModel()->setCurrentIndex(view->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
            (focused ? static_cast<QWidget *>(view) : elsewhere)->setFocus();
            QCOMPARE(view->hasFocus(), focused);
            images[v] = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        QCOMPARE(images[0], images[1]);
    }

    // A whole window with a list, as the user sees it, looks exactly as when
    // the style draws the list's lines and scroll bars: short lines and lines
    // cut short, with tabs and soft hyphens, chosen, with the focus or
    // without, scrolled either way. The list sits where the windows put it:
    // on the list windows' panel, and at the cost summary's place on a main
    // window's centred container.
    void windowDrawnAsTheStyleDraws_data()
    {
        QTest::addColumn<bool>("listWindow");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("scrolledDown");
        QTest::addColumn<bool>("cut");  // some lines are cut short

        const QStringList fitting = {
            QStringLiteral("Bianchi Anna"),
            QStringLiteral("Rossi\tMario\tvia Roma 1"),
            QStringLiteral("Rossi\u00adMario, Città: Forlì  € 1.250,00"),
            QStringLiteral("Ristrutturazione Scuola                   Cod. PRJ-2024-0001  Inizio: 03/02/2024"),
            QStringLiteral("Verdi\t\tLuigi"),
            QStringLiteral("Neri \u4e2d\u6587 Mario e\u0301 fine"),
        };
        // The view gives every line the item of the last: the longer ones
        // are cut short.
        const QStringList cutShort = {
            QStringLiteral("Abate Carla"),
            QStringLiteral("Bianchi\tAnna\t") + QString(260, QLatin1Char('x')),
            QStringLiteral("Conti Ugo  Città: Forlì  € 1.250,00  ") + QString(240, QLatin1Char('y')),
            QStringLiteral("Rossi\u00adMario ") + QString(250, QLatin1Char('z')),
            QString(300, QLatin1Char('w')),
            QStringLiteral("Verdi\tLuigi\t") + QString(230, QLatin1Char('v')),
            QStringLiteral("Villa \u4e2d\u6587 Mario e\u0301 ") + QString(240, QLatin1Char('u')),
            QStringLiteral("Zanotti Pia"),
        };
        QStringList many;
        for (int i = 0; i < 60; ++i)
            many << cutShort.at(i % cutShort.size()) + QString::number(i) << fitting.at(i % fitting.size());
        many << cutShort.last();

        struct Case
        {
            const char *name;
            QStringList lines;
            int selected;
            bool focused;
            int offset;
            bool scrolledDown;
            bool cut;
        };
        const Case cases[] = {
            {"fitting", fitting, 1, false, 0, false, false},
            {"fitting, focused", fitting, 1, true, 0, false, false},
            {"fitting, scrolled", fitting, 2, false, 37, false, false},
            {"cut short", cutShort, 0, false, 0, false, true},
            {"cut short, chosen", cutShort, 1, false, 0, false, true},
            {"cut short, focused", cutShort, 3, true, 0, false, true},
            {"cut short, within a column", cutShort, 2, false, 37, false, true},
            {"cut short, at the end", cutShort, 1, true, 100000, false, true},
            {"many lines, scrolled down", many, 100, false, 0, true, true},
            {"many lines, scrolled both ways", many, 101, true, 500, true, true},
        };
        for (const Case &c : cases) {
            QTest::addRow("list window, %s", c.name)
                << true << c.lines << c.selected << c.focused << c.offset << c.scrolledDown << c.cut;
        }
        // The other place, with a few of the cases.
        for (const int i : {0, 4, 7, 9}) {
            const Case &c = cases[i];
            QTest::addRow("main window, %s", c.name)
                << false << c.lines << c.selected << c.focused << c.offset << c.scrolledDown << c.cut;
        }
    }
    void windowDrawnAsTheStyleDraws()
    {
        QFETCH(bool, listWindow);
        QFETCH(QStringList, lines);
        QFETCH(int, selected);
        QFETCH(bool, focused);
        QFETCH(int, offset);
        QFETCH(bool, scrolledDown);
        QFETCH(bool, cut);

        std::unique_ptr<QWidget> window;
        kit::ResultListBox *list = nullptr;
        QWidget *elsewhere = nullptr;
        if (listWindow) {
            auto *w = new ListWindow;
            window.reset(w);
            list = w->list();
            elsewhere = w->elsewhere();
        } else {
            // A main window's container is centred on the screen, wherever
            // that puts it; the cost summary's list is at 40,176 on it.
            window = std::make_unique<QWidget>();
            window->resize(1003, 721);
            auto *container = new QWidget(window.get());
            container->setGeometry(17, 9, 995, 700);
            list = kit::addResultList(container, QRect(40, 176, 915, 370));
            elsewhere = new QPushButton(QStringLiteral("Chiudi"), container);
            elsewhere->setGeometry(835, 600, 120, 34);
        }
        kit::fillResultList(list, lines);
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(line));
        QCOMPARE(widest > list->visualRect(list->model()->index(0, 0)).width(), cut);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        kit::selectResultLine(list, selected);
        (focused ? static_cast<QWidget *>(list) : elsewhere)->setFocus();
        QCOMPARE(list->hasFocus(), focused);
        list->horizontalScrollBar()->setValue(offset);
        if (!scrolledDown)
            list->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();

        const QImage shown = grabWindow(window.get());
        handToTheStyle(list);
        const QImage drawn = grabWindow(window.get());
        QVERIFY2(shown == drawn, qPrintable(firstDifference(shown, drawn)));
    }

    // The comparisons with the style again under every screen scale from 1
    // to 2 and in both styles Qt ships with: a scale takes hold only in a new
    // process, so each runs in a child of this one, a few at a time.
    void atEveryScaleAndStyle_data()
    {
        QTest::addColumn<int>("run");
        for (int i = 0; i < int(std::size(Runs)); ++i)
            QTest::addRow("%s at %s", Runs[i].style, Runs[i].scale) << i;
    }
    void atEveryScaleAndStyle()
    {
        QFETCH(int, run);
        QVERIFY2(!qEnvironmentVariableIsSet(ChildVariable), "a child runs the comparisons only");
        for (int i = run; i < std::min(run + 4, int(std::size(Runs))); ++i) {
            if (!m_children[i])
                m_children[i] = startChild(Runs[i]);
        }
        QProcess *child = m_children[run].get();
        QVERIFY(child->waitForFinished(240000));
        const QString output = QString::fromUtf8(child->readAll());
        QVERIFY2(child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QLatin1String(" passed, 0 failed, 0 skipped")), qPrintable(output));
    }

    // Memory that runs short while the lines read go into the list, at any
    // place their sort takes it: the list window says so once shown, as for
    // a read that memory could not hold, holds no line and prints none; with
    // the memory, the next one lists them all.
    void listWindowToldMemoryShort()
    {
        FakeMessages messages;
        FakePrinting printing;
        const QStringList lines = linesForThreads();
        QStringList sorted = lines;
        std::stable_sort(sorted.begin(), sorted.end(), resultlist::lineLess);
        long long nth = 1;
        for (;; ++nth) {
            ReadingListWindow w;
            w.read.lines = lines;
            w.read.nth = nth;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            if (!failingallocations::disarm()) {
                QCoreApplication::processEvents();
                QCOMPARE(messages.count(), 0);
                QCOMPARE(listtest::lines(&w), sorted);
                break;
            }
            listtest::checkToldAndNotPrinted(&w, messages, printing, MemoryShortMessage());
            if (QTest::currentTestFailed())
                return;
            messages.clear();
            QVERIFY(nth < 200);
        }
        QVERIFY(nth > 1);
    }

    // The same in a search: the filters stay, with what was typed, and the
    // user may search again; with the memory, the search lists every line.
    void searchToldMemoryShort()
    {
        FakeMessages messages;
        const QStringList lines = linesForThreads();
        QStringList sorted = lines;
        std::stable_sort(sorted.begin(), sorted.end(), resultlist::lineLess);
        ReadingSearchWindow w;
        w.read.lines = lines;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClicks(ctl<QLineEdit>(&w, "txtNome"), QStringLiteral("rossi"));
        long long nth = 1;
        for (;; ++nth) {
            w.read.nth = nth;
            QTest::mouseClick(ctl<QPushButton>(&w, "btnCerca"), Qt::LeftButton);
            if (!failingallocations::disarm())
                break;
            QCOMPARE(messages.count(), int(nth));
            QCOMPARE(messages.last().kind, platform::MessageKind::Plain);
            QCOMPARE(messages.last().text, MemoryShortMessage());
            QVERIFY(ctl<QWidget>(&w, "panAvvio")->isVisible());
            QVERIFY(!ctl<QWidget>(&w, "panContainer")->isVisible());
            QCOMPARE(ctl<QLineEdit>(&w, "txtNome")->text(), QStringLiteral("rossi"));
            QCOMPARE(listtest::lines(&w), QStringList());
            QVERIFY(nth < 200);
        }
        QVERIFY(nth > 1);
        QCOMPARE(messages.count(), int(nth - 1));
        QVERIFY(!ctl<QWidget>(&w, "panAvvio")->isVisible());
        QCOMPARE(listtest::lines(&w), sorted);
        QCOMPARE(ctl<QLabel>(&w, "lblTrovate")->text(), kit::resultCountText(int(lines.size())));
    }

    // A child runs where its parent asked it to.
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet(ChildVariable))
            return;
        QWidget probe;
        QCOMPARE(probe.devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        QCOMPARE(QApplication::style()->name(), qEnvironmentVariable("QT_STYLE_OVERRIDE").toLower());
    }

    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

private:
    struct Run
    {
        const char *scale;
        const char *style;
    };
    static constexpr Run Runs[] = {{"1", "Fusion"},  {"1.25", "Fusion"},  {"1.5", "Fusion"},  {"1.75", "Fusion"},
                                   {"2", "Fusion"},  {"1", "Windows"},    {"1.25", "Windows"}, {"1.5", "Windows"},
                                   {"1.75", "Windows"}, {"2", "Windows"}};

    // This program again, under `run`'s scale and style, running the cases
    // that set the list's looks and measures beside the style's (the lines of
    // every kind one at a time only here: the whole windows hold each kind).
    static std::unique_ptr<QProcess> startChild(const Run &run)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(run.scale));
        env.insert(QStringLiteral("QT_STYLE_OVERRIDE"), QString::fromLatin1(run.style));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        auto child = std::make_unique<QProcess>();
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("scrollBarsDrawnAsTheStyleDraws"), QStringLiteral("scrolledLinesDrawnAlike"),
                      QStringLiteral("lineBreakInAValueKeepsOneLine"), QStringLiteral("lineSizeAsTheStyleMeasures"),
                      QStringLiteral("windowDrawnAsTheStyleDraws")});
        return child;
    }

    std::unique_ptr<QProcess> m_children[std::size(Runs)];
};

QTEST_MAIN(TestResultListKit)
#include "tst_resultlistkit.moc"
