#pragma once
// One field row of a form built from a table: the input's name, its caption
// and where both go, and how much may be typed. Both editors describe their
// fields with their own tables (record field, keys, section) and build each
// row's caption and input through here, with the look of their window.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace kit {

struct FieldRow
{
    QString name;     // the input's objectName ("txt...")
    QString caption;
    QRect input;
    QRect captionGeometry;
    int typingLimit = 0;  // edits only
};

// How a window shows its field rows.
struct FieldLook
{
    QFont captionFont;
    QFont inputFont;
    QString captionStyle;          // the caption's style sheet, if any
    bool namedCaptions = false;    // captions named "lbl" + the input's name after "txt"
};

QLabel *addFieldCaption(QWidget *parent, const FieldRow &row, const FieldLook &look);

// The input of a row: named, in its place, in the look's font, with the row's
// typing limit where it is an edit (a combo's edit included).
template <typename Input>
Input *addFieldInput(QWidget *parent, const FieldRow &row, const FieldLook &look);

} // namespace kit
