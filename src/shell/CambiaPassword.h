#pragma once
// The password change window: the only writer of the password store. Shown
// by the login in its place; closing it brings the login back, emptied.

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCambiaPassword : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCambiaPassword(QWidget *parent = nullptr);

    QWidget *panContainer;
    QFrame *shpSfondo;
    QFrame *shpTitolo;
    QFrame *shpChiave;
    QLabel *imgLogo;
    QLabel *imgTitolo;
    QLabel *imgChiave;
    QLabel *lblRigo01;
    QLabel *lblRigo02;
    QLabel *lblRigo05;
    QLabel *lblRigo06;
    QLabel *lblRigo07;
    QLineEdit *txtPasswordOld;
    QLineEdit *txtPasswordNew;
    QLineEdit *txtConferma;
    QFrame *effPasswordOld;
    QFrame *effPasswordNew;
    QFrame *effConferma;
    QPushButton *cmdEsci;
    QPushButton *cmdOK;
    QLabel *lblMemory;

public slots:
    void cmdOKClick();
    void cmdEsciClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
