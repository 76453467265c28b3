#pragma once
// The start screen: the hub after the login. Its tiles show the worker
// editor, the year chooser and the cost summary parameters in its place;
// every one of them shows it again when it closes. Closing it ends the
// program.

#include "shell/DeferredContents.h"

#include <QStringList>
#include <QWidget>
#include <functional>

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

    QWidget *panContainer = nullptr;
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

    // The main windows the tiles swap to. The start screen knows nothing of
    // the project archive or the worker registry: the wiring (app/) sets these;
    // a tile whose hook is unset or gives no window does nothing.
    static std::function<QWidget *()> workerEditor;
    static std::function<QWidget *()> yearChooser;
    static std::function<QWidget *()> costSummary;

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
    void swapTo(const std::function<QWidget *()> &window);
};
