#pragma once
// The password change window: the only writer of the password store. Shown
// in the login's place; closing it asks for the login back, emptied.

#include "shell/DeferredContents.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCambiaPassword : public kit::LazyWindow
{
    Q_OBJECT
public:
    explicit TfrmCambiaPassword(QWidget *parent = nullptr);

signals:
    // Closed on screen: the login, emptied, takes its place.
    void loginWanted();

public slots:
    void cmdOKClick();
    void cmdEsciClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();

    QWidget *panContainer = nullptr;
    // The controls, made with the window's contents: reached only through
    // `ui`, which builds them first.
    struct Controls
    {
        QFrame *shpSfondo = nullptr;
        QFrame *shpTitolo = nullptr;
        QFrame *shpChiave = nullptr;
        QLabel *imgLogo = nullptr;
        QLabel *imgTitolo = nullptr;
        QLabel *imgChiave = nullptr;
        QLabel *lblRigo01 = nullptr;
        QLabel *lblRigo02 = nullptr;
        QLabel *lblRigo05 = nullptr;
        QLabel *lblRigo06 = nullptr;
        QLabel *lblRigo07 = nullptr;
        QLineEdit *txtPasswordOld = nullptr;
        QLineEdit *txtPasswordNew = nullptr;
        QLineEdit *txtConferma = nullptr;
        QFrame *effPasswordOld = nullptr;
        QFrame *effPasswordNew = nullptr;
        QFrame *effConferma = nullptr;
        QPushButton *cmdEsci = nullptr;
        QPushButton *cmdOK = nullptr;
        QLabel *lblMemory = nullptr;
    };
    kit::LazyControls<Controls> ui{this};
};
