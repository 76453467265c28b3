/*
 * Creates a form row's caption label and its typed input from a FieldRow, styled by a FieldLook.
 * Each input kind has its own specialisation: line edits and combo boxes get the typing limit, and
 * plain text edits do not.
 */
#include "shell/FieldRow.h"

#include "shell/TypingLimit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kit {

QLabel *addFieldCaption(QWidget *parent, const FieldRow &row, const FieldLook &look)
{
    auto *caption = new QLabel(row.caption, parent);
    if (look.namedCaptions)
        caption->setObjectName(QStringLiteral("lbl") + row.name.mid(3));
    caption->setFont(look.captionFont);
    if (!look.captionStyle.isEmpty())
        caption->setStyleSheet(look.captionStyle);
    caption->setGeometry(row.captionGeometry);
    return caption;
}

namespace {

// Limits typing only: a loaded or normalised text stays whole.
void limit(QLineEdit *edit, const FieldRow &row) { setTypingLimit(edit, row.typingLimit); }

void place(QWidget *input, const FieldRow &row, const FieldLook &look)
{
    input->setObjectName(row.name);
    input->setFont(look.inputFont);
    input->setGeometry(row.input);
}

} // namespace

template <>
QLineEdit *addFieldInput<QLineEdit>(QWidget *parent, const FieldRow &row, const FieldLook &look)
{
    auto *edit = new QLineEdit(parent);
    limit(edit, row);
    place(edit, row, look);
    return edit;
}

template <>
QPlainTextEdit *addFieldInput<QPlainTextEdit>(QWidget *parent, const FieldRow &row, const FieldLook &look)
{
    auto *memo = new QPlainTextEdit(parent);
    place(memo, row, look);
    return memo;
}

template <>
QComboBox *addFieldInput<QComboBox>(QWidget *parent, const FieldRow &row, const FieldLook &look)
{
    auto *combo = new QComboBox(parent);
    // Made editable first: the combo box has no line edit before this, and the next lines use it.
    combo->setEditable(true);
    limit(combo->lineEdit(), row);
    place(combo, row, look);
    // The line edit gets the font too, besides the combo box itself.
    combo->lineEdit()->setFont(look.inputFont);
    return combo;
}

} // namespace kit
