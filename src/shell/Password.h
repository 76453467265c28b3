#pragma once
// The login window: the application's main window and the first one shown.
// A right password or the password change hand the screen over to another
// window; the wiring in app/ shows it.

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmPassword : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmPassword(QWidget *parent = nullptr);

    // The password every installation starts with; the notice below the
    // title and the start screen's help quote it.
    static QString firstAccessPassword();

    // Shows the login empty, the focus in the password, as when the
    // password change hands the screen back.
    void showEmpty();

signals:
    // The right password: the start screen takes the login's place.
    void loginAccepted();
    // "Cambia Password": the password change window takes its place.
    void passwordChangeWanted();

public slots:
    void cmdOKClick();
    void cmdEsciClick();
    void btnCambiaPasswordClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *panContainer;
    QFrame *shpSfondo;
    QFrame *shpTitolo;
    QFrame *shpAvviso;
    QFrame *shpPadlock;
    QLabel *imgLogo;
    QLabel *imgTitolo;
    QLabel *imgPadlock;
    QLabel *lblRigo01;
    QLabel *lblRigo02;
    QLabel *lblRigo03;
    QLabel *lblRigo04;
    QLabel *lblRigo05;
    QLineEdit *txtPassword;
    QFrame *effPassword;
    QPushButton *cmdOK;
    QPushButton *cmdEsci;
    QPushButton *btnCambiaPassword;
    QLabel *lblMemory;
};
