#pragma once
// Who opened a dialog: the text a dialog finds in its hidden lblMemory.

#include <QString>

namespace CallerTag {
inline const QString Referti = QStringLiteral("referti");
inline const QString Istruttori = QStringLiteral("istruttori");
inline const QString RefertiDataInizio = QStringLiteral("referti_datainizio");
inline const QString RefertiDataScade = QStringLiteral("referti_datascade");
inline const QString Avvio = QStringLiteral("avvio");
} // namespace CallerTag
