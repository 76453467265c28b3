#pragma once
// The cost summary's parameters: a year, an optional scope and an interval
// of days within that year. The view button checks them, leaves the interval
// and the year's archive in hidden labels and opens the result window with
// them.

#include "shell/DeferredContents.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmMenuRiepilogoPagamenti : public kit::LazyWindow
{
    Q_OBJECT
public:
    explicit TfrmMenuRiepilogoPagamenti(QWidget *parent = nullptr);

    // The twelve month names as the lists show them.
    static QStringList monthNames();
    // "01".."12" for a month name in any case, blanks around allowed; empty when none.
    static QString monthNumber(const QString &name);

signals:
    // Closed on screen: the start screen takes the window's place.
    void startScreenWanted();

public slots:
    void btnVisualizzaClick();
    void btnEsciClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls(QWidget *container);
    void txtAnnoChanged();
    // A failed check: its message, the focus where it belongs, the waiting
    // notice gone.
    void refuse(bool plainBox, const QString &text, QWidget *focus);
    // Day and month of one end of the interval as dd/mm/yyyy (with the date
    // separator); empty when the month is not one of the twelve.
    static QString buildDate(QComboBox *day, QComboBox *month, QLabel *year);

    // The controls, made with the window's contents: reached only through
    // `ui`, which builds them first.
    struct Controls
    {
        QLabel *lblInfo01 = nullptr;
        QLabel *Label1 = nullptr;
        QLabel *lblInfo02 = nullptr;
        QLabel *lblCampo01 = nullptr;
        QLabel *lblCampo02 = nullptr;
        QLabel *lblCampo03 = nullptr;
        QLabel *titAnno = nullptr;
        QLineEdit *txtAnno = nullptr;
        QLabel *titTipologia = nullptr;
        QLineEdit *txtTipologia = nullptr;
        QGroupBox *grpDataInizio = nullptr;
        QLabel *titGiornoInizio = nullptr;
        QComboBox *txtGiornoInizio = nullptr;
        QLabel *titMeseInizio = nullptr;
        QComboBox *txtMeseInizio = nullptr;
        QLabel *lblAnnoInizio = nullptr;
        QLabel *lblDataInizio = nullptr;
        QGroupBox *grpDataFine = nullptr;
        QLabel *titGiornoFine = nullptr;
        QComboBox *txtGiornoFine = nullptr;
        QLabel *titMeseFine = nullptr;
        QComboBox *txtMeseFine = nullptr;
        QLabel *lblAnnoFine = nullptr;
        QLabel *lblDataFine = nullptr;
        QLabel *lblFile = nullptr;
        QLabel *lblAttendere = nullptr;
        QPushButton *btnEsci = nullptr;
        QPushButton *btnVisualizza = nullptr;
        QFrame *effAnno = nullptr;
        QFrame *effTipologia = nullptr;
        QFrame *effGiornoInizio = nullptr;
        QFrame *effMeseInizio = nullptr;
        QFrame *effGiornoFine = nullptr;
        QFrame *effMeseFine = nullptr;
    };
    kit::LazyControls<Controls> ui{this};
};
