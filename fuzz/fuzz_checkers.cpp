// The four identifier checks of the worker registry, on any text (UTF-8).
//  - each answers within its range and never fails;
//  - a VAT number or tax code passes only at its length;
//  - the IBAN check ignores blanks wherever they stand, and passes exactly
//    when the remainder is 1.

#include "FuzzSupport.h"

#include "workers/IdentifierChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));

    if (CheckPIVA(text)) {
        fuzz::require(text.size() == 11, "a VAT number has 11 characters", text);
        VatOfficeName(text.mid(7, 3));
    }
    if (CheckCF(text))
        fuzz::require(text.size() == 16, "a tax code has 16 characters", text);

    const int card = Vc(text);
    // The first digit minus 2, or 0 when the Luhn check fails.
    fuzz::require(card >= -2 && card <= 7, "a card type code is -2 to 7", text);
    CardTypeByPrefix(card, text.left(2));

    const int remainder = CalculateDigits(text);
    fuzz::require(remainder >= 0 && remainder <= 96, "an IBAN remainder is 0 to 96", text);
    QString bare = text;
    bare.remove(QLatin1Char(' '));
    fuzz::require(CheckIBAN(text) == CheckIBAN(bare), "blanks do not count in an IBAN", text);
    fuzz::require(CheckIBAN(bare) == (CalculateDigits(bare) == 1), "an IBAN passes with remainder 1", text);
    QString spread;
    for (QChar c : bare)
        spread += c + QLatin1Char(' ');
    fuzz::require(CheckIBAN(spread) == CheckIBAN(bare), "blanks between every character do not count", text);
    return 0;
}
