// The text routines behind every date and amount field, on any text (the
// input after its first byte, as UTF-8), under both date separators the
// locale may give (picked by the first byte).
//  - IsDate agrees with TextToDate, and a date it accepts is written and read
//    back as the same date;
//  - TextToNumber gives a finite number or nothing;
//  - NormaliseMoneyText is idempotent and gives an amount TextToNumber reads.

#include "FuzzSupport.h"

#include "common/FormatSettings.h"
#include "common/TextRoutines.h"

#include <QDate>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    FormatSettings::setDateSeparator(data[0] & 1 ? QLatin1Char('.') : QLatin1Char('/'));
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));

    const std::optional<QDate> date = TextToDate(text);
    fuzz::require(IsDate(text) == date.has_value(), "IsDate agrees with TextToDate", text);
    if (date) {
        fuzz::require(date->isValid(), "an accepted date is valid", text);
        fuzz::require(TextToDate(DateToText(*date)) == date, "a date written is read back", text);
    }

    const std::optional<double> number = TextToNumber(text);
    if (number)
        fuzz::require(std::isfinite(*number), "a number read is finite", text);

    const QString money = NormaliseMoneyText(text);
    fuzz::require(NormaliseMoneyText(money) == money, "NormaliseMoneyText applied twice changes nothing",
                  text + QStringLiteral(" -> ") + money + QStringLiteral(" -> ") + NormaliseMoneyText(money));
    fuzz::require(TextToNumber(money).has_value(), "a normalised amount is a number", money);
    return 0;
}
