#pragma once
// The credits window, opened on request from the start screen (not a
// start-up splash): the maker's picture and a link to its web site.

#include <QDialog>

class QAbstractButton;
class QLabel;
class QPushButton;

class TfrmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *owner = nullptr);

public slots:
    void btnChiudiClick();
    void lnkWebClick();

private:
    QWidget *panContainer;
    QLabel *imgLogo;
    QPushButton *btnChiudi;
    QLabel *lnkWeb;
    QAbstractButton *imgWeb;
};
