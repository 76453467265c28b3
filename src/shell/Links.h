#pragma once
// Link texts: a label, and the picture beside it, that act when clicked.

#include <QColor>

#include <functional>

class QLabel;
class QWidget;

namespace kit {

// Underlined Tahoma 14, dark blue; orange while pressed; a click sets dark
// blue again and runs the action. `picture` shares the three handlers.
void makeLink(QLabel *link, QWidget *picture, std::function<void()> action);
QColor linkColour();
QColor linkPressedColour();

} // namespace kit
