#pragma once
// The project editor: one project of the chosen year's archive on screen,
// stored with Salva, browsed with the arrows. The dialogs it opens get the
// archive from it and hand their results back to it; the year chosen and
// the person in charge reach it through its public methods, which the wiring
// in app/ calls.

#include "common/RecordBrowser.h"
#include "shell/DeferredContents.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ProjectRecord;

// A memo's text as the editor saves it: its lines joined by line feeds,
// every other character as typed.
QString memoText(const QPlainTextEdit *memo);

class TfrmReferti : public kit::LazyWindow
{
    Q_OBJECT
public:
    explicit TfrmReferti(QWidget *parent = nullptr);

    // What other windows ask of the editor.

    // Points the editor at a year's archive (shown in the hidden lblFile) and
    // names the year in the caption.
    void setArchive(const QString &path, const QString &year);
    // The archive the editor has open, trimmed; empty before a year is chosen.
    QString archivePath() const;
    // Fills the controls from a stored record and shows its number.
    void LoadProjectIntoEditor(const ProjectRecord &record, qint64 number);
    // Empties the editor for a new record, on the description tab.
    void subNuovoRecord();
    // The 24 values of the RTF sheet, from the controls as they stand,
    // unsaved edits included, trimmed, in the sheet's field order.
    QStringList sheetValues();
    // The worker chosen as person in charge: name and preferred contact.
    void setPersonInCharge(const QString &name, const QString &contact);

signals:
    // The person-in-charge picture asks for a worker; the project archive
    // does not know the worker registry, so the wiring answers with
    // setPersonInCharge().
    void personInChargeWanted();
    // Closed on screen: the start screen takes the editor's place.
    void startScreenWanted();

public slots:
    void cmdNuovoClick();
    void cmdDuplicaClick();
    void cmdSalvaClick();
    void cmdTrovaClick();
    void cmdFileClick();
    void cmdStampaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdEsportaClick();
    void cmdScadutiClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void impResponsabileClick();
    void btnDescrizione_AClick();
    void btnPartecipanti_AClick();
    void btnMateriali_AClick();
    void btnRegistro_AClick();
    void btnCosti_AClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Table;
    enum Tab { Descrizione, Partecipanti, Materiali, Registro, Costi, TabCount };
    struct TabControls
    {
        QAbstractButton *open;
        QLabel *shown;
        QWidget *panel;
        QWidget *firstField;
    };

    // The controls, made with the window's contents: reached only through
    // `ui`, which builds them first.
    struct Controls
    {
        // Tool bar.
        QAbstractButton *cmdNuovo = nullptr;
        QAbstractButton *cmdDuplica = nullptr;
        QAbstractButton *cmdSalva = nullptr;
        QAbstractButton *cmdTrova = nullptr;
        QAbstractButton *cmdFile = nullptr;
        QAbstractButton *cmdStampa = nullptr;
        QAbstractButton *cmdPrimo = nullptr;
        QAbstractButton *cmdIndietro = nullptr;
        QAbstractButton *cmdAvanti = nullptr;
        QAbstractButton *cmdUltimo = nullptr;
        QAbstractButton *cmdEsporta = nullptr;
        QAbstractButton *cmdScaduti = nullptr;
        QAbstractButton *cmdGuida = nullptr;
        QAbstractButton *cmdEsci = nullptr;
        // Number of the record on screen; empty while it is a new one.
        QLabel *lblPosizione = nullptr;

        // Header band, always visible.
        QLineEdit *txtNome = nullptr;
        QLineEdit *txtCodice = nullptr;
        QLineEdit *txtAmbito = nullptr;
        // Left column, under the tabs.
        QPlainTextEdit *txtAnnotazioni = nullptr;

        // Tabs: the _A picture opens its panel, the _B picture is the open tab.
        QAbstractButton *btnDescrizione_A = nullptr;
        QAbstractButton *btnPartecipanti_A = nullptr;
        QAbstractButton *btnMateriali_A = nullptr;
        QAbstractButton *btnRegistro_A = nullptr;
        QAbstractButton *btnCosti_A = nullptr;
        QLabel *btnDescrizione_B = nullptr;
        QLabel *btnPartecipanti_B = nullptr;
        QLabel *btnMateriali_B = nullptr;
        QLabel *btnRegistro_B = nullptr;
        QLabel *btnCosti_B = nullptr;
        QWidget *panDescrizione = nullptr;
        QWidget *panPartecipanti = nullptr;
        QWidget *panMateriali = nullptr;
        QWidget *panRegistro = nullptr;
        QWidget *panCosti = nullptr;

        // panDescrizione
        QLineEdit *txtDescrizione = nullptr;
        QLineEdit *txtDataInizio = nullptr;
        QLineEdit *txtDataScade = nullptr;
        QLineEdit *txtCostoPrev = nullptr;
        QLineEdit *txtStato = nullptr;
        QLineEdit *txtResponsabile = nullptr;
        QAbstractButton *impResponsabile = nullptr;
        QLineEdit *txtRecapito = nullptr;
        QLineEdit *txtObiettivi = nullptr;
        QLineEdit *txtQuestioni = nullptr;
        QPlainTextEdit *txtFasi = nullptr;
        QCheckBox *chkTerminato = nullptr;
        // panPartecipanti
        QPlainTextEdit *txtMembri = nullptr;
        QLineEdit *txtTotMembri = nullptr;
        // panMateriali
        QPlainTextEdit *txtMateriali = nullptr;
        QPlainTextEdit *txtTecniche = nullptr;
        // panRegistro
        QPlainTextEdit *txtEspletate = nullptr;
        QPlainTextEdit *txtSvolgere = nullptr;
        // panCosti
        QPlainTextEdit *txtCosti = nullptr;
        QPlainTextEdit *txtEffettuati = nullptr;
        QPlainTextEdit *txtEffettuare = nullptr;
        QLineEdit *txtTotCosti = nullptr;

        // Status bar.
        QLabel *panInfo = nullptr;
        // Hidden: the full path of the year's archive, shown only.
        QLabel *lblFile = nullptr;
        // Hidden: the three attachments, path and description.
        QLabel *lblFile01 = nullptr;
        QLabel *lblFile02 = nullptr;
        QLabel *lblFile03 = nullptr;
        QLabel *lblDesc01 = nullptr;
        QLabel *lblDesc02 = nullptr;
        QLabel *lblDesc03 = nullptr;

        TabControls tabs[TabCount] = {};
        // Header band, left column, then the five tab panels.
        QWidget *places[2 + TabCount] = {};
        QList<QWidget *> backgrounds;
    };
    kit::LazyControls<Controls> ui{this};
    QWidget *m_container = nullptr;
    QString m_archivePath;

    void buildControls();

    void buildToolBar(QWidget *container);
    void buildHeader(QWidget *container);
    void buildTabs(QWidget *container);
    void buildFields();
    void buildStatusBar(QWidget *container);
    void attachHints();
    void showTab(Tab tab);
    void openTab(Tab tab);
    void openCalendar(const QString &callerTag);
    // One step of the arrows: the record it leads to on screen, or a message.
    void browse(RecordBrowser::Step step);
    QString fieldText(int index) const;
    void setFieldText(int index, const QString &text);
    void fillRecord(ProjectRecord &record) const;
    void clearAttachments();
};
