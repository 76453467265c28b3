#pragma once
// What both record editors do with the browse-and-save unit's answers.

#include "common/RecordBrowser.h"

#include <functional>

class QLabel;
class QWidget;

namespace kit {

// Shows what a browsing step came to: `load` puts the record read (its number
// given) on screen and sets the label; an empty archive empties the label where
// the step says so and gives the information box; a fault gives the error box
// with the archive-access message; staying put says nothing.
void showBrowseStep(QWidget *editor, QLabel *lblPosizione, const RecordBrowser::Decision &step,
                    const std::function<void(qint64 n)> &load);

} // namespace kit
