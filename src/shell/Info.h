#pragma once
// The about window, opened from the start screen: what the program is and
// how to write to its support.

#include <QDialog>

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;

class TfrmInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *owner = nullptr);

    // The new mail the link opens: the support address with subject and body.
    static QString mailTarget();

public slots:
    void btnChiudiClick();
    void lnkWebClick();

private:
    QWidget *panContainer;
    QFrame *shpSfondo;
    QLabel *imgLogo;
    QPushButton *btnChiudi;
    QLabel *lnkWeb;
    QAbstractButton *imgEmail;
};
