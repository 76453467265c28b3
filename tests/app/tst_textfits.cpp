// Every window shows its texts whole: each label and button holds its text in
// its font, each input holds a line of its font. Sizes given in points are
// used as that many pixels, which is what the windows' geometry is made for.

#include "app/Startup.h"
#include "projects/CreaRTF.h"
#include "projects/ExpReferti.h"
#include "projects/MenuReferti.h"
#include "projects/MenuRiepilogoPagamenti.h"
#include "projects/ProgettiScaduti.h"
#include "projects/Referti.h"
#include "projects/RiepPagamenti.h"
#include "projects/TrovaProgetti.h"
#include "report/ListPrint.h"
#include "report/Preview.h"
#include "shell/AllegaCartella.h"
#include "shell/Avvio.h"
#include "shell/Calendario.h"
#include "shell/CambiaPassword.h"
#include "shell/Fonts.h"
#include "shell/Guida.h"
#include "shell/Info.h"
#include "shell/Password.h"
#include "shell/Splash.h"
#include "support/Fakes.h"
#include "workers/AnteprimaIstruttore.h"
#include "workers/Carta.h"
#include "workers/CodFisc.h"
#include "workers/DaRinnovare.h"
#include "workers/ExpIstruttori.h"
#include "workers/Iban.h"
#include "workers/Istruttori.h"
#include "workers/PartitaIVA.h"
#include "workers/StampaIstruttore.h"
#include "workers/TrovaIstruttori.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Makes a window (given its owner) or a control (given its parent).
using WidgetFactory = std::function<QWidget *(QWidget *)>;

// Names a control in a fault message as its class, object name and quoted text, e.g. `QLabel
// ctlProva "Intervallo selezionato:"`.
QString where(const QWidget *w, const QString &text)
{
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text);
}

// The text as a button shows it: "&&" is an ampersand, a lone "&" marks the
// mnemonic and takes no room.
QString withoutMnemonic(QString text)
{
    // "&&" is parked on a control character first so that removing the lone '&' cannot eat it: "A
    // && B &Salva" becomes "A \x01 B &Salva", then "A \x01 B Salva", then "A & B Salva".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// What a text needs, in the widget's font: one line, several lines, or
// wrapped at the available width.
QSize needed(const QWidget *w, const QString &text, bool rich, bool wrap, int width)
{
    // Rich text is laid out in a document with the widget's font and no margin, so its size is
    // that of the text alone.
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(w->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (wrap)
            doc.setTextWidth(width);
        // The size is rounded up, so a text that needs 100.2 pixels asks for 101. Wrapped text
        // takes the document width; unwrapped text takes its ideal width.
        return QSize(int(std::ceil(wrap ? doc.size().width() : doc.idealWidth())),
                     int(std::ceil(doc.size().height())));
    }
    const QFontMetrics fm(w->font());
    // The tall box keeps the height from limiting the wrapped result, so the returned height is
    // everything the text needs.
    if (wrap)
        return fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).size();
    // An empty rectangle with no flags yields the extent of all the lines together.
    if (text.contains(QLatin1Char('\n')))
        return fm.boundingRect(QRect(), 0, text).size();
    // A single line needs its advance by one font height.
    return QSize(fm.horizontalAdvance(text), fm.height());
}

// Returns an empty string when the text fits in both directions; otherwise a message such as "...
// needs 150x17 in 100x26".
QString textFits(const QWidget *w, const QString &text, const QSize &need, const QRect &room)
{
    if (need.width() <= room.width() && need.height() <= room.height())
        return QString();
    return where(w, text) + QStringLiteral(" needs %1x%2 in %3x%4")
                                .arg(need.width()).arg(need.height())
                                .arg(room.width()).arg(room.height());
}

QString checkLabel(const QLabel *label)
{
    const QString text = label->text();
    // An empty or all-blank text needs no room and is not checked.
    if (text.trimmed().isEmpty())
        return QString();
    const int m = label->margin();
    // The room is the contents inside any frame, less the label's margin on every side.
    const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
    // Auto-format text counts as rich when Qt would render it so, e.g. "<b>Totale costi:</b>
    // 0,00".
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    return textFits(label, text, needed(label, text, rich, label->wordWrap(), room.width()), room);
}

QString checkButton(const QAbstractButton *button)
{
    // Measured without the mnemonic, while the style option below keeps the original text.
    const QString text = withoutMnemonic(button->text());
    if (text.trimmed().isEmpty())
        return QString();
    QRect room;
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    QStyle *style = button->style();
    if (qobject_cast<const QPushButton *>(button)) {
        // The style decides the contents area; an icon then takes its width plus 4 pixels from the
        // left.
        room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        if (!button->icon().isNull())
            room.setLeft(room.left() + button->iconSize().width() + 4);
    } else if (qobject_cast<const QCheckBox *>(button)) {
        room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, button);
    } else if (qobject_cast<const QRadioButton *>(button)) {
        room = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, button);
    } else if (auto *tool = qobject_cast<const QToolButton *>(button)) {
        if (tool->toolButtonStyle() != Qt::ToolButtonTextOnly)
            return QString();  // a picture, its text only a tooltip
        // Only a text-only tool button shows its text in place; its whole contents are the room.
        room = button->contentsRect();
    } else {
        room = button->contentsRect();
    }
    // Button texts are measured as one unwrapped line.
    return textFits(button, text, needed(button, text, false, false, room.width()), room);
}

QString checkGroupBox(const QGroupBox *group)
{
    if (group->title().trimmed().isEmpty())
        return QString();
    QStyleOptionGroupBox opt;
    opt.initFrom(group);
    opt.text = group->title();
    opt.lineWidth = 1;
    opt.textAlignment = group->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // The style places the title; its rectangle gives the start and the height available.
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
    const QSize need = needed(group, withoutMnemonic(group->title()), false, false, 0);
    // The title must start inside the box and end within the box's full width, not within the
    // label rectangle; its height must fit the label's height.
    if (label.left() >= 0 && label.left() + need.width() <= group->width() && need.height() <= label.height())
        return QString();
    return where(group, group->title())
        + QStringLiteral(" needs %1 from %2 in %3").arg(need.width()).arg(label.left()).arg(group->width());
}

// One line of `font` in `room` units of height.
QString lineFits(const QWidget *w, const QFont &font, int room, const QString &text)
{
    // A line fits when the font's height is no more than the room, e.g. a 17-pixel line in 18
    // units.
    const int need = QFontMetrics(font).height();
    if (need <= room)
        return QString();
    return where(w, text) + QStringLiteral(" line of %1 in %2").arg(need).arg(room);
}

// A line edit draws its text in its contents, less its text margins and one
// unit above and below.
QString checkLineEdit(const QLineEdit *edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    // A framed edit takes the style's default frame width; an unframed one takes none.
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    // With the text margins taken off as well, contents 20 high leave 18 after the unit above and
    // below.
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit)
                               .marginsRemoved(edit->textMargins());
    return lineFits(edit, edit->font(), contents.height() - 2, edit->text());
}

// A combo box places its line edit, and a spin box its own, on the field that
// the style gives it, and only when it is resized on showing: the field is
// measured, whether the window has shown yet or not. An edit there draws one
// unit in from the top and bottom too.
QString checkComboBox(const QComboBox *combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    // A non-editable combo draws its text straight in the field, so the full field height is the
    // room.
    if (!combo->isEditable())
        return lineFits(combo, combo->font(), field.height(), combo->currentText());
    // An editable combo draws through its line edit, whose font is the one measured.
    return lineFits(combo, combo->lineEdit()->font(), field.height() - 2, combo->currentText());
}

QString checkSpinBox(const QAbstractSpinBox *spin)
{
    QStyleOptionSpinBox opt;
    opt.initFrom(spin);
    opt.frame = spin->hasFrame();
    opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
        | QStyle::SC_SpinBoxDown;
    // The edit field is asked for with every sub-control set, as a drawn spin box has them.
    const QRect field = spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, spin);
    return lineFits(spin, spin->font(), field.height() - 2, spin->text());
}

// A memo's viewport too is placed only on showing: its frame is measured.
template <typename Memo>
QString checkMemo(const Memo *memo)
{
    // The document margin is taken off at the top and bottom: a contents height of 14 with margin
    // 4 leaves 6. No text is measured, only one line's height.
    const int margin = int(memo->document()->documentMargin());
    return lineFits(memo, memo->font(), memo->contentsRect().height() - 2 * margin, QString());
}

// Every text of the window that does not fit where it is shown.
QStringList cutTexts(QWidget *window)
{
    // Polishing first applies the style's fonts and metrics, so the measurements are those the
    // window will show.
    window->ensurePolished();
    QStringList cut;
    const auto add = [&cut](const QString &fault) {
        if (!fault.isEmpty())
            cut << fault;
    };
    // Each widget goes to the first branch its class matches. Combo and spin boxes come before
    // line edits, and the edits inside them are skipped, so those edits are checked only through
    // their parent's field.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        w->ensurePolished();
        if (auto *label = qobject_cast<QLabel *>(w))
            add(checkLabel(label));
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(checkButton(button));
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            add(checkGroupBox(group));
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            add(checkComboBox(combo));
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            add(checkSpinBox(spin));
        else if (auto *edit = qobject_cast<QLineEdit *>(w);
                 edit && !qobject_cast<QComboBox *>(w->parentWidget())
                 && !qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            add(checkLineEdit(edit));
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            add(checkMemo(memo));
        else if (auto *rich = qobject_cast<QTextEdit *>(w))
            add(checkMemo(rich));
    }
    // Empty when every text fits.
    return cut;
}

} // namespace

// Lets a factory travel through a Qt Test data column and `QFETCH`.
Q_DECLARE_METATYPE(WidgetFactory)

class TestTextFits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::initProcess(); }

    // The check itself, on one control of each kind, with room and without.
    void aCutTextIsFound_data()
    {
        // Each row gives a size at which the control must show no fault, and a tighter one at
        // which exactly one fault must appear.
        QTest::addColumn<WidgetFactory>("make");
        QTest::addColumn<QSize>("roomy");
        QTest::addColumn<QSize>("tight");
        const QString interval = QStringLiteral("Intervallo selezionato:");
        auto row = [](const char *name, QSize roomy, QSize tight, WidgetFactory make) {
            QTest::newRow(name) << make << roomy << tight;
        };
        row("label too narrow", {300, 26}, {100, 26}, [interval](QWidget *p) {
            return new QLabel(interval, p);
        });
        row("label too low", {300, 26}, {300, 8}, [interval](QWidget *p) { return new QLabel(interval, p); });
        row("label of two lines", {300, 40}, {300, 20}, [interval](QWidget *p) {
            return new QLabel(interval + QLatin1Char('\n') + interval, p);
        });
        // At 160 wide the doubled text wraps onto several lines; 20 high holds only one.
        row("wrapped label", {160, 100}, {160, 20}, [interval](QWidget *p) {
            auto *label = new QLabel(interval + QLatin1Char(' ') + interval, p);
            label->setWordWrap(true);
            return label;
        });
        row("rich label", {300, 26}, {60, 26}, [](QWidget *p) {
            return new QLabel(QStringLiteral("<b>Totale costi:</b> 0,00"), p);
        });
        // The mnemonic '&' must not be counted when the text is measured.
        row("push button", {200, 36}, {60, 36}, [](QWidget *p) {
            return new QPushButton(QStringLiteral("Visualizza &riepilogo"), p);
        });
        row("check box", {200, 24}, {60, 24}, [](QWidget *p) {
            return new QCheckBox(QStringLiteral("Progetto terminato"), p);
        });
        // The title's leading and trailing spaces are measured too.
        row("group box", {424, 116}, {80, 116}, [](QWidget *p) {
            return new QGroupBox(QStringLiteral(" Data inizio intervallo: "), p);
        });
        // The edit has no text, so only its height decides; the tight size changes only the
        // height.
        row("line edit", {200, 26}, {200, 12}, [](QWidget *p) { return new QLineEdit(p); });
        row("combo edit", {170, 32}, {170, 12}, [](QWidget *p) {
            auto *combo = new QComboBox(p);
            combo->setEditable(true);
            return combo;
        });
        row("combo box", {170, 32}, {170, 12}, [](QWidget *p) {
            auto *combo = new QComboBox(p);
            combo->addItem(QStringLiteral("Gennaio"));
            return combo;
        });
        row("spin box", {80, 26}, {80, 12}, [](QWidget *p) { return new QSpinBox(p); });
        row("memo", {200, 60}, {200, 14}, [](QWidget *p) { return new QPlainTextEdit(p); });
    }
    void aCutTextIsFound()
    {
        QFETCH(WidgetFactory, make);
        QFETCH(QSize, roomy);
        QFETCH(QSize, tight);
        // The control is the window's only direct child, and the window is never shown, so this
        // checks measurements on an unshown window.
        QWidget window;
        QWidget *control = make(&window);
        control->setObjectName(QStringLiteral("ctlProva"));
        // Every row uses the same font, so the roomy and tight sizes hold for it.
        control->setFont(kit::verdana(14, true));
        control->resize(roomy);
        QCOMPARE(cutTexts(&window), QStringList());
        control->resize(tight);
        const QStringList cut = cutTexts(&window);
        // Exactly one fault, naming this control, shows that no inner child (such as a spin box's
        // edit) was reported separately.
        QCOMPARE(cut.size(), 1);
        QVERIFY2(cut.first().contains(QStringLiteral("ctlProva")), qPrintable(cut.first()));
    }

    void everyTextShowsWhole_data()
    {
        QTest::addColumn<WidgetFactory>("make");
        auto row = [](const char *name, WidgetFactory make) { QTest::newRow(name) << make; };
        // Windows made without an owner get no parent; the others are owned by the stack widget
        // below.
        row("login", [](QWidget *) { return new TfrmPassword; });
        row("password change", [](QWidget *) { return new TfrmCambiaPassword; });
        row("start screen", [](QWidget *) { return new TfrmAvvio; });
        row("help", [](QWidget *o) { return new TfrmGuida(o); });
        row("about", [](QWidget *o) { return new TfrmInfo(o); });
        row("credits", [](QWidget *o) { return new TfrmSplash(o); });
        row("attachments", [](QWidget *o) { return new TfrmAllegaCartella(o); });
        row("calendar", [](QWidget *o) { return new TfrmCalendario(o); });
        row("year chooser", [](QWidget *) { return new TfrmMenuReferti; });
        row("project editor", [](QWidget *) { return new TfrmReferti; });
        row("RTF sheet", [](QWidget *o) { return new TfrmCreaRTF(o); });
        row("project export", [](QWidget *o) { return new TfrmExpReferti(o); });
        row("project search", [](QWidget *o) { return new TfrmTrovaProgetti(o); });
        row("overdue projects", [](QWidget *o) { return new TfrmProgettiScaduti(o); });
        row("cost summary parameters", [](QWidget *) { return new TfrmMenuRiepilogoPagamenti; });
        row("cost summary", [](QWidget *o) { return new TfrmRiepPagamenti(o); });
        row("worker editor", [](QWidget *) { return new TfrmIstruttori; });
        row("worker search", [](QWidget *o) { return new TfrmTrovaIstruttori(o); });
        row("contracts to renew", [](QWidget *o) { return new TfrmDaRinnovare(o); });
        row("worker export", [](QWidget *o) { return new TfrmExpIstruttori(o); });
        row("worker sheet print", [](QWidget *o) { return new TfrmStampaIstruttore(o); });
        row("worker sheet preview", [](QWidget *o) { return new TfrmAnteprimaIstruttore(o); });
        row("VAT checker", [](QWidget *o) { return new TfrmPartitaIva(o); });
        row("tax code checker", [](QWidget *o) { return new TfrmCodFisc(o); });
        row("card checker", [](QWidget *o) { return new TfrmCarta(o); });
        row("IBAN checker", [](QWidget *o) { return new TfrmIban(o); });
        row("print preview", [](QWidget *o) {
            return new report::PreviewWindow(
                report::prepareList(QStringLiteral("Riepilogo dati"), {QStringLiteral("Riga")}), o);
        });
    }
    void everyTextShowsWhole()
    {
        QFETCH(WidgetFactory, make);
        TempProgramFolder folder;
        FakeMessages messages;
        // Declared before `window`, so the window is deleted first, while its owner still exists.
        QWidget owner;
        // The fakes declared above are in place before the window is made, and outlive it.
        const std::unique_ptr<QWidget> window(make(&owner));
        // A window laid out by a layout has its places once it shows.
        if (window->layout()) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        }
        QCOMPARE(cutTexts(window.get()), QStringList());
    }

    // The sizes the windows give in points, read as pixels.
    void pointSizesAreUsedAsPixels_data()
    {
        QTest::addColumn<WidgetFactory>("make");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("points");
        auto row = [](const char *window, const char *control, int points, WidgetFactory make) {
            QTest::addRow("%s %s", window, control) << make << QString::fromLatin1(control) << points;
        };
        // The same factories serve several rows, one per checked control.
        const WidgetFactory parameters = [](QWidget *) { return new TfrmMenuRiepilogoPagamenti; };
        const WidgetFactory summary = [](QWidget *o) { return new TfrmRiepPagamenti(o); };
        const WidgetFactory sheetPrint = [](QWidget *o) { return new TfrmStampaIstruttore(o); };
        const WidgetFactory sheetPreview = [](QWidget *o) { return new TfrmAnteprimaIstruttore(o); };
        row("parameters", "lblAnnoInizio", 18, parameters);
        row("parameters", "lblAnnoFine", 18, parameters);
        row("parameters", "lblAttendere", 12, parameters);
        row("summary", "lblTipologia", 12, summary);
        row("summary", "titTipologia", 12, summary);
        row("summary", "lblIntervallo", 12, summary);
        row("summary", "lblTotCosti", 12, summary);
        row("project editor", "txtNome", 12, [](QWidget *) { return new TfrmReferti; });
        row("sheet print", "lblTitolo", 16, sheetPrint);
        row("sheet print", "lblInfo01", 12, sheetPrint);
        row("sheet preview", "lblTitolo", 16, sheetPreview);
        row("sheet preview", "lblInfo02", 12, sheetPreview);
    }
    void pointSizesAreUsedAsPixels()
    {
        QFETCH(WidgetFactory, make);
        QFETCH(QString, control);
        QFETCH(int, points);
        TempProgramFolder folder;
        FakeMessages messages;
        QWidget owner;
        const std::unique_ptr<QWidget> window(make(&owner));
        // Searches all descendants by object name; a control not found fails with its name.
        const QWidget *w = window->findChild<QWidget *>(control);
        QVERIFY2(w, qPrintable(control));
        // `pixelSize` is -1 for a font sized in points, so this equality holds only when the size
        // was set in pixels, with the same number.
        QCOMPARE(w->font().pixelSize(), points);
    }
};

QTEST_MAIN(TestTextFits)
#include "tst_textfits.moc"
