#pragma once
// Who makes the program and how to reach them: shown by the start screen's
// band, the about window and the credits window. Kept here, and only here.

#include <QString>

namespace Maker {

inline const QString Name = QStringLiteral("Corvalume Software");
inline const QString WebAddress = QStringLiteral("https://www.corvalume.example");
inline const QString SupportMail = QStringLiteral("supporto@corvalume.example");

} // namespace Maker
