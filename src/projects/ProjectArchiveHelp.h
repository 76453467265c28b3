#pragma once
// The help of the project archive, shown alike by the year chooser and by the
// project editor.

#include <QString>
#include <QStringList>

class QWidget;

QString ProjectArchiveHelpTitle();
QStringList ProjectArchiveHelp();
// The help window owned by `owner`, filled with the title and paragraphs.
void ShowProjectArchiveHelp(QWidget *owner);
