#pragma once
// The common frame of the four identifier checkers: one edit and a check
// button on a banner card, a close button below. Each checker gives its
// sizes, texts and edit, and its own check.

#include <QDialog>
#include <QSize>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

struct CheckerLayout
{
    QString objectName;    // the class name without its "T"
    QString caption;       // without the leading blank
    QSize clientSize;
    QSize panelSize;       // panContainer
    QSize containerSize;   // shpContainer
    int logoHeight;        // imgLogo spans the container less its margins
    QString logo;          // SVG resource of imgLogo
    QString title;         // lblTitolo
    QString editName;
    int editWidth;
    int typingLimit;
    bool digitsOnly;       // the digit key filter on the edit
    bool trimOnRelease;    // trimmed and upper-cased at every key release
};

class CheckerDialog : public QDialog
{
    Q_OBJECT

public:

    // The text to check, as its opener gives it.
    void setValue(const QString &value);

protected:
    CheckerDialog(QWidget *owner, const CheckerLayout &layout);

    // The edit being checked (the subclass keeps it under its own name).
    QLineEdit *checkedEdit() const { return m_edit; }
    // Runs when btnControlla is clicked.
    virtual void btnControllaClick() = 0;

    // A rejected input: the warning, then the edit gets the focus back and
    // the window stays open for a correction.
    void rejectInput(const QString &warning);
    // An answer ends the check: the box, then the window closes.
    void answerValid(const QString &text);
    void answerInvalid(const QString &text);

    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_edit = nullptr;

protected:
    QWidget *panContainer = nullptr;
    QFrame *shpContainer = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *lblTitolo = nullptr;
    QFrame *shpCodFisc = nullptr;
    QPushButton *btnControlla = nullptr;
    QPushButton *btnChiudi = nullptr;
};
