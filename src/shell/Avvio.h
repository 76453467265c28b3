#pragma once
// The start screen: the hub after the login. Its tiles ask for the worker
// editor, the year chooser and the cost summary parameters in its place (the
// wiring in app/ swaps the windows); every one of them asks for it again when
// it closes. Closing it ends the program.

#include "shell/DeferredContents.h"

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QFrame;
class QLabel;

class TfrmAvvio : public kit::LazyWindow
{
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget *parent = nullptr);

    // What the help picture shows.
    static QString helpTitle();
    static QStringList helpParagraphs();
    // The paragraphs joined by a blank line (CR LF CR LF), none after the last.
    static QString helpText();

signals:
    // The tiles. The start screen knows nothing of the project archive or the
    // worker registry: the wiring shows the window asked for and hides this.
    void workerEditorWanted();
    void yearChooserWanted();
    void costSummaryWanted();

public slots:
    void imgInfoClick();
    void imgGuidaClick();
    void imgCopyrightClick();
    void imgEsciClick();
    void imgSitoClick();
    void imgAnagraficaClick();
    void imgArchivioClick();
    void imgRiepilogoClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();

    QWidget *panContainer = nullptr;
    // The controls, made with the window's contents: reached only through
    // `ui`, which builds them first.
    struct Controls
    {
        QFrame *shpSfondo = nullptr;
        QLabel *imgIcona = nullptr;
        QLabel *imgTitolo = nullptr;
        QLabel *imgSottotitolo = nullptr;
        QAbstractButton *imgInfo = nullptr;
        QAbstractButton *imgGuida = nullptr;
        QAbstractButton *imgCopyright = nullptr;
        QAbstractButton *imgEsci = nullptr;
        QAbstractButton *imgSito = nullptr;
        QAbstractButton *imgAnagrafica = nullptr;
        QAbstractButton *btnAnagrafica = nullptr;
        QAbstractButton *infAnagrafica = nullptr;
        QAbstractButton *imgArchivio = nullptr;
        QAbstractButton *btnArchivio = nullptr;
        QAbstractButton *infArchivio = nullptr;
        QAbstractButton *imgRiepilogo = nullptr;
        QAbstractButton *btnRiepilogo = nullptr;
        QAbstractButton *infRiepilogo = nullptr;
    };
    kit::LazyControls<Controls> ui{this};
};
