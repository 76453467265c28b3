#pragma once
// The worker editor: one worker of Dipendenti.pro at a time in 51 controls
// (45 input fields and the six hidden attachment labels), a tool bar of
// picture buttons, the number of the record on screen and a status line.
//
// The dialogs it opens get what they show from it and hand their results
// back to it: the attachments, a worker found by the search or the renewal
// list, the values of the printed sheet. Every control carries its name as
// objectName.

#include "common/RecordBrowser.h"
#include "common/WorkerRecord.h"
#include "shell/DeferredContents.h"

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

class TfrmIstruttori : public kit::LazyWindow
{
    Q_OBJECT

public:
    explicit TfrmIstruttori(QWidget *parent = nullptr);
    ~TfrmIstruttori() override;

    // A stored worker on screen: its fields and its number.
    void showWorker(const WorkerRecord &record, qint64 number);
    // The 41 values of the printed sheet in row order, from the controls as
    // they stand, unsaved edits included.
    QStringList sheetValues();

    // The two-letter province codes offered by both combo edits.
    static const QStringList &provinceCodes();

signals:
    // Closed on screen: the start screen takes the editor's place.
    void startScreenWanted();

public slots:
    void cmdNuovoClick();
    void cmdSalvaClick();
    void cmdTrovaClick();
    void cmdFileClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdScadutiClick();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void btnCodFiscClick();
    void btnIvaClick();
    void btnEmailClick();
    void btnIbanClick();
    void btnCartaClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Table;

    // The controls, made with the window's contents: reached only through
    // `ui`, which builds them first.
    struct Controls
    {
        // ---- the 45 input controls, in tab, Return-chain and record order ----
        QLineEdit *txtCognome = nullptr;
        QLineEdit *txtNome = nullptr;
        QLineEdit *txtCodFisc = nullptr;
        QLineEdit *txtSesso = nullptr;
        QLineEdit *txtDataNasc = nullptr;
        QLineEdit *txtComuneNasc = nullptr;
        QComboBox *txtProvNasc = nullptr;
        QLineEdit *txtIva = nullptr;
        QLineEdit *txtIndirizzo = nullptr;
        QLineEdit *txtCap = nullptr;
        QLineEdit *txtComuneRes = nullptr;
        QComboBox *txtProvRes = nullptr;
        QLineEdit *txtStato = nullptr;
        QLineEdit *txtFamiliari = nullptr;
        QLineEdit *txtRecapito = nullptr;
        QLineEdit *txtTelCasa = nullptr;
        QLineEdit *txtTelCel = nullptr;
        QLineEdit *txtTelUff = nullptr;
        QLineEdit *txtFax = nullptr;
        QLineEdit *txtEmail = nullptr;
        QLineEdit *txtQualifiche = nullptr;
        QLineEdit *txtProfessione = nullptr;
        QLineEdit *txtIban = nullptr;
        QLineEdit *txtIntestatario = nullptr;
        QLineEdit *txtBanca = nullptr;
        QLineEdit *txtCarta = nullptr;
        QLineEdit *txtScadeCarta = nullptr;
        QLineEdit *txtProdotti = nullptr;
        QLineEdit *txtPagamento = nullptr;
        QLineEdit *txtNote = nullptr;
        QLineEdit *txtTipoDoc = nullptr;
        QLineEdit *txtNumDoc = nullptr;
        QLineEdit *txtEnteRil = nullptr;
        QLineEdit *txtDataRil = nullptr;
        QLineEdit *txtDataSca = nullptr;
        QLineEdit *txtCodice = nullptr;
        QLineEdit *txtCategoria = nullptr;
        QLineEdit *txtZona = nullptr;
        QLineEdit *txtAcquisto = nullptr;
        QLineEdit *txtDecorrenza = nullptr;
        QLineEdit *txtScadenza = nullptr;
        QLineEdit *txtPreavviso = nullptr;
        QLineEdit *txtTotale = nullptr;
        QLineEdit *txtFrazionamento = nullptr;
        QLineEdit *txtRata = nullptr;

        // ---- the attachment slots of the record on screen (hidden) ----
        QLabel *lblFile01 = nullptr;
        QLabel *lblFile02 = nullptr;
        QLabel *lblFile03 = nullptr;
        QLabel *lblDesc01 = nullptr;
        QLabel *lblDesc02 = nullptr;
        QLabel *lblDesc03 = nullptr;

        // Number of the stored record on screen; empty for a new record.
        QLabel *lblPosizione = nullptr;
        // Status line.
        QLabel *panInfo = nullptr;

        // ---- tool bar ----
        QAbstractButton *cmdNuovo = nullptr;
        QAbstractButton *cmdSalva = nullptr;
        QAbstractButton *cmdTrova = nullptr;
        QAbstractButton *cmdFile = nullptr;
        QAbstractButton *cmdAnteprima = nullptr;
        QAbstractButton *cmdStampa = nullptr;
        QAbstractButton *cmdPrimo = nullptr;
        QAbstractButton *cmdIndietro = nullptr;
        QAbstractButton *cmdAvanti = nullptr;
        QAbstractButton *cmdUltimo = nullptr;
        QAbstractButton *cmdEsporta = nullptr;
        QAbstractButton *cmdScaduti = nullptr;
        QAbstractButton *cmdGuida = nullptr;
        QAbstractButton *cmdEsci = nullptr;

        // ---- buttons beside their fields ----
        QAbstractButton *btnCodFisc = nullptr;
        QAbstractButton *btnIva = nullptr;
        QAbstractButton *btnEmail = nullptr;
        QAbstractButton *btnIban = nullptr;
        QAbstractButton *btnCarta = nullptr;

        // ---- background ----
        QFrame *shpContainer = nullptr;
        QWidget *panRecord = nullptr;
        QFrame *shpNuovo = nullptr;
        QFrame *shpFile = nullptr;
        QFrame *shpStampa = nullptr;
        QFrame *shpRecord = nullptr;
        QFrame *shpRiepiloghi = nullptr;
        QFrame *shpEsci = nullptr;
        QFrame *shpSezione01 = nullptr;
        QFrame *shpSezione02 = nullptr;
        QFrame *shpSepara01 = nullptr;
        QFrame *shpSepara02 = nullptr;
        QFrame *shpSepara03 = nullptr;
        QFrame *shpSepara04 = nullptr;
        QFrame *shpInfo = nullptr;
    };
    kit::LazyControls<Controls> ui{this};
    QWidget *panContainer = nullptr;

    // The editor's one-record buffer, used by save and the navigation buttons.
    WorkerRecord WorkerBuffer;

    // The text of the control that shows field f, and setting it (edits,
    // province combo edits, hidden labels alike).
    QString fieldText(WorkerRecord::Field f) const;
    void setFieldText(WorkerRecord::Field f, const QString &text);

    // Blank record on screen: contract dates today, no position, focus in
    // txtCognome. The archive is not touched.
    void NewWorkerRecord();
    // The 51 controls, trimmed, into WorkerBuffer.
    void FillWorkerRecord();
    // The 51 fields of `record`, trimmed, into the controls; lblPosizione is
    // set by the caller.
    void LoadWorkerIntoEditor(const WorkerRecord &record);

    void buildControls();
    void buildToolBar();
    void buildRecordPanel();
    void buildStatusLine();
    void attachFieldBehaviour();

    QWidget *fieldControl(WorkerRecord::Field f) const;
    bool checkBeforeSave();
    void browse(RecordBrowser::Step step);
};
