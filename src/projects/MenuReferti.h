#pragma once
// The year chooser: the entrance to the project archive. It asks for the
// calendar year, points the project editor at that year's file and hands the
// screen over to it; closed any other way it goes back to the start screen.

#include "shell/DeferredContents.h"

#include <QWidget>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmMenuReferti : public kit::LazyWindow
{
    Q_OBJECT
public:
    explicit TfrmMenuReferti(QWidget *parent = nullptr);

public slots:
    void btnApriPreventiviClick();
    void imgGuidaClick();
    void imgEsciClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls(QWidget *container);

    QLabel *lblInfo = nullptr;
    QLabel *intAnnoPreventivi = nullptr;
    QLabel *titAnnoPreventivi = nullptr;
    QLineEdit *txtAnnoPreventivi = nullptr;
    QPushButton *btnApriPreventivi = nullptr;
    QAbstractButton *imgGuida = nullptr;
    QAbstractButton *imgEsci = nullptr;
    // Where the window goes when it closes: "avvio" or "referti".
    QLabel *lblMemory = nullptr;
};
