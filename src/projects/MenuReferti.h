#pragma once
// The year chooser: the entrance to the project archive. It asks for the
// calendar year and, closing, hands the year's file to the project editor,
// which takes its place; closed any other way it goes back to the start
// screen. The wiring in app/ shows the window asked for.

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

signals:
    // Closed on screen before a year was opened.
    void startScreenWanted();
    // Closed by "Apri" with a valid year: the year's archive, which need not
    // exist yet, and the year as typed, trimmed.
    void yearChosen(const QString &archivePath, const QString &year);

public slots:
    void btnApriPreventiviClick();
    void imgGuidaClick();
    void imgEsciClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls(QWidget *container);

    // The controls, made with the window's contents: reached only through
    // `ui`, which builds them first.
    struct Controls
    {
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
    kit::LazyControls<Controls> ui{this};

    // The year "Apri" accepted, handed on when the window closes.
    QString m_chosenYear;
};
