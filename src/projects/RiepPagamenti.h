#pragma once
// The cost summary itself: one line for every project of the chosen year
// whose scope and start date match the parameters its opener gives, the sum
// of what has been paid for them, a find-next over the lines and a printout
// drawn straight on the printer. Made afresh for each view and shown modally.

#include <QDialog>
#include <QString>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kit {
class ResultListBox;
}

// What the parameters window asks for: the year's archive, the scope as
// typed, and the interval's two ends as dd/mm/yyyy.
struct CostSummaryRequest
{
    QString archive;
    QString scope;
    QString from;
    QString to;
};

class TfrmRiepPagamenti : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRiepPagamenti(QWidget *owner = nullptr);

    static QString helpTitle();
    static QStringList helpParagraphs();

    void setRequest(const CostSummaryRequest &request);

public slots:
    void btnTrovaClick();
    void btnStampaClick();
    void imgGuidaClick();
    void btnEsciClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void subScan();
    void sayOnceShown(bool warning, const QString &text);
    void scanFailed(const QString &text);
    // False when the printer would not start the job.
    bool printOneCopy(class QPrinter &printer);
    bool scanned = false;
    CostSummaryRequest m_request;
    // Why the scan did not finish; empty when it did.
    QString m_unread;

    QLabel *lblTipologia = nullptr;
    QLabel *titTipologia = nullptr;
    QLabel *lblRigo01 = nullptr;
    QLabel *lblRigo02 = nullptr;
    QLineEdit *txtTrova = nullptr;
    QFrame *effTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    kit::ResultListBox *lstRecords = nullptr;
    QLabel *infIntervallo = nullptr;
    QLabel *lblIntervallo = nullptr;
    QLabel *infTotKmPercorsi = nullptr;
    QLabel *lblTotCosti = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnEsci = nullptr;
    QAbstractButton *imgGuida = nullptr;
    QLabel *lblConta = nullptr;
};
