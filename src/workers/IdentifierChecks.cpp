/*
 * Implements four stateless checks: the Italian VAT number's check digit, the Italian tax code's
 * check letter, the Luhn check with a card type, and the IBAN mod-97 remainder. The checker
 * dialogs pass their texts in. Lookup tables map a VAT office code and a card type code with its
 * prefix to names. Each check returns false, 0 or an empty text as soon as a length or character
 * test fails.
 */
#include "workers/IdentifierChecks.h"

#include "common/TextRoutines.h"

namespace {

// Only ASCII digits count; other Unicode digits are rejected.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
int digitValue(QChar c) { return c.unicode() - '0'; }

bool allDigits(const QString &text)
{
    for (QChar c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

} // namespace

// ---- VAT number ----------------------------------------------------------------

bool CheckPIVA(const QString &text)
{
    // The length and digit tests come first, so digitValue below always sees '0' to '9'.
    if (text.size() != 11 || !allDigits(text))
        return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        const int d = digitValue(text.at(i));
        // Example: for "1234567890" the even indexes give 1+3+5+7+9 = 25 and the odd ones double
        // to 4, 8, 12, 16, 0, whose digit sums add to 22. The total is 47, r = 10 - 7 = 3, so
        // "12345678903" passes.
        if (i % 2 == 0) {  // odd position, counted from 1
            sum += d;
        } else {
            const int twice = 2 * d;
            sum += twice / 10 + twice % 10;
        }
    }
    // A remainder of 0 stays 0 instead of becoming 10.
    int r = sum % 10;
    if (r != 0)
        r = 10 - r;
    return digitValue(text.at(10)) == r;
}

const std::array<VatOffice, 104> VatOfficeTable{{
    {"001", "Torino"},          {"002", "Vercelli"},
    {"003", "Novara"},          {"004", "Cuneo"},
    {"005", "Asti"},            {"006", "Alessandria"},
    {"007", "Aosta"},           {"008", "Imperia"},
    {"009", "Savona"},          {"010", "Genova 1"},
    {"011", "La Spezia"},       {"012", "Varese"},
    {"013", "Como"},            {"014", "Sondrio"},
    {"015", "Milano 1"},        {"016", "Bergamo"},
    {"017", "Brescia 1"},       {"018", "Pavia"},
    {"019", "Cremona"},         {"020", "Mantova"},
    {"021", "Bolzano"},         {"022", "Trento"},
    {"023", "Verona"},          {"024", "Vicenza"},
    {"025", "Belluno"},         {"026", "Treviso"},
    {"027", "Venezia"},         {"028", "Padova"},
    {"029", "Rovigo"},          {"030", "Udine"},
    {"031", "Gorizia"},         {"032", "Trieste"},
    {"033", "Piacenza"},        {"034", "Parma"},
    {"035", "Reggio Emilia"},   {"036", "Modena"},
    {"037", "Bologna 1"},       {"038", "Ferrara"},
    {"039", "Ravenna"},         {"040", "Forl\u00ec"},
    {"041", "Pesaro"},          {"042", "Ancona"},
    {"043", "Macerata"},        {"044", "Ascoli Piceno"},
    {"045", "Massa Carrara"},   {"046", "Lucca"},
    {"047", "Pistoia"},         {"048", "Firenze 1"},
    {"049", "Livorno"},         {"050", "Pisa"},
    {"051", "Arezzo"},          {"052", "Siena"},
    {"053", "Grosseto"},        {"054", "Perugia"},
    {"055", "Terni"},           {"056", "Viterbo"},
    {"057", "Rieti"},           {"058", "Roma 1"},
    {"059", "Latina"},          {"060", "Frosinone"},
    {"061", "Caserta"},         {"062", "Benevento"},
    {"063", "Napoli 1"},        {"064", "Avellino"},
    {"065", "Salerno"},         {"066", "Aquila"},
    {"067", "Teramo"},          {"068", "Pescara"},
    {"069", "Chieti"},          {"070", "Campobasso"},
    {"071", "Foggia"},          {"072", "Bari"},
    {"073", "Taranto"},         {"074", "Brindisi"},
    {"075", "Lecce"},           {"076", "Potenza"},
    {"077", "Matera"},          {"078", "Cosenza"},
    {"079", "Catanzaro"},       {"080", "Reggio Calabria"},
    {"081", "Trapani"},         {"082", "Palermo"},
    {"083", "Messina"},         {"084", "Agrigento"},
    {"085", "Caltanissetta"},   {"086", "Enna"},
    {"087", "Catania"},         {"088", "Ragusa"},
    {"089", "Siracusa"},        {"090", "Sassari"},
    {"091", "Nuoro"},           {"092", "Cagliari"},
    {"093", "Pordenone"},       {"094", "Isernia"},
    {"095", "Oristano"},        {"096", "Monza (Milano 2)"},
    {"097", "Prato (Firenze 2)"}, {"098", "Brescia 2"},
    {"099", "Chiavari (Genova 2)"}, {"100", "Roma 2"},
    {"101", "Bologna 2"},       {"102", "Napoli 2"},
    {"120", "Bologna 2"},       {"121", "Napoli 2"},
}};

// A linear search with an exact text comparison, so the code must be given as its three digits,
// leading zeros included.
QString VatOfficeName(const QString &code)
{
    for (const VatOffice &office : VatOfficeTable) {
        if (code == QLatin1String(office.code))
            return QString::fromUtf8(office.name);
    }
    return QString();
}

// ---- tax code --------------------------------------------------------------------

namespace {

// Values of "0".."Z" (43 characters) at the odd and the even positions. The
// seven characters between "9" and "A" count 0: no real code holds them, and
// the tables must cover the whole range they are indexed by.
constexpr QChar TableFirst = QLatin1Char('0');
constexpr QChar TableLast = QLatin1Char('Z');
// Indexed by the character minus '0'; the middle seven entries only fill the gap between '9' and
// 'A'.
constexpr std::array<int, 43> OddCharValues{
    1, 0, 5, 7, 9, 13, 15, 17, 19, 21,                                      // 0-9
    0, 0, 0, 0, 0, 0, 0,                                                    // : to @
    1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14,  // A-T
    16, 10, 22, 25, 24, 23};                                                // U-Z
constexpr std::array<int, 43> EvenCharValues{
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9,                                           // 0-9
    0, 0, 0, 0, 0, 0, 0,                                                    // : to @
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,  // A-T
    20, 21, 22, 23, 24, 25};                                                // U-Z

} // namespace

bool CheckCF(const QString &text)
{
    if (text.size() != 16)
        return false;
    int sum = 0;
    // Only the first 15 characters are summed; the 16th is the check letter compared at the end.
    for (int i = 0; i < 15; ++i) {
        const QChar c = text.at(i);
        // Outside the tables' range a character has no value: such a code
        // cannot be a real one.
        if (c < TableFirst || c > TableLast)
            return false;
        // The range test above keeps the index between 0 and 42.
        const int index = c.unicode() - TableFirst.unicode();
        sum += (i % 2 == 0) ? OddCharValues[index] : EvenCharValues[index];
    }
    // The check letter is 'A' plus the sum mod 26; for example a sum of 27 asks for 'B'.
    // Lower-case letters fall outside the tables, so the text must arrive upper-cased.
    return text.at(15) == QChar(u'A' + sum % 26);
}

// ---- credit card number ---------------------------------------------------------

int Vc(const QString &text)
{
    QString digits;
    // Blanks and other separators are skipped, but only within the first 20 characters; digits
    // after them are ignored.
    for (QChar c : text.left(20)) {
        if (isDigit(c))
            digits.append(c);
    }
    const int n = digits.size();
    if (n == 0)
        return 0;
    // Luhn: from the second-to-last digit leftwards, every other digit doubled.
    int sum = 0;
    bool twice = true;
    // Starts at the second-to-last digit because the last one is the check digit. Example: a 7
    // that is doubled becomes 14, then 14 - 9 = 5.
    for (int i = n - 2; i >= 0; --i, twice = !twice) {
        int d = digitValue(digits.at(i));
        if (twice) {
            d *= 2;
            if (d >= 10)
                d -= 9;
        }
        sum += d;
    }
    // check is 10 - 0 = 10 when the sum is a multiple of 10, and that is folded to 0.
    int check = 10 - sum % 10;
    if (check == 10)
        check = 0;
    if (digitValue(digits.at(n - 1)) != check)
        return 0;
    // For a leading 3 to 6 this gives 1 to 4; a leading 0 or 1 gives a negative code, which
    // matches no table entry.
    return digitValue(digits.at(0)) - 2;
}

namespace {

struct CardType
{
    int typeCode;
    const char *prefixes;  // two-character prefixes separated by blanks; empty for any
    const char *name;
};

// Entries are tried in order and the first match wins. Type 1 is split by prefix; types 2 to 4
// match any prefix.
const std::array<CardType, 6> CardTypes{{
    {1, "30 36 38", "Diner's Club / Carte Blanche"},
    {1, "34 37", "American Express"},
    {1, "31 33 35", "JCB"},
    {2, "", "Visa"},
    {3, "", "MasterCard"},
    {4, "", "Discover"},
}};

} // namespace

QString CardTypeByPrefix(int typeCode, const QString &prefix)
{
    for (const CardType &type : CardTypes) {
        if (type.typeCode != typeCode)
            continue;
        const QString prefixes = QLatin1String(type.prefixes);
        // The prefix is compared as a whole item after splitting on blanks. Example: (1, "37")
        // gives American Express, while (1, "39") matches no type-1 list and gives the empty text.
        if (prefixes.isEmpty() || prefixes.split(QLatin1Char(' ')).contains(prefix))
            return QString::fromLatin1(type.name);
    }
    return QString();
}

// ---- IBAN ------------------------------------------------------------------------

QString ChangeAlpha(const QString &text)
{
    QString result;
    result.reserve(text.size() * 2);
    for (QChar c : text) {
        // Only upper-case ASCII letters are turned into numbers; lower-case letters and other
        // characters pass through unchanged.
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            result += QString::number(c.unicode() - 'A' + 10);
        else
            result += c;
    }
    return result;
}

int CalculateDigits(const QString &text)
{
    QString s = UpperAscii(text);
    // Only the first "IBAN" is removed, wherever it appears.
    const int iban = s.indexOf(QLatin1String("IBAN"));
    if (iban >= 0)
        s.remove(iban, 4);
    // The country code and check digits move to the end before letters become numbers. Each letter
    // then adds one character, because it turns into two digits.
    s = s.mid(4) + s.left(4);
    s = ChangeAlpha(s);

    // Pieces of at most nine digits, each prefixed by the remainder so far,
    // so every number read fits a signed 32-bit integer.
    const int length = s.size();
    int p = 0;
    int pieceLength = 9;
    QString carried;
    int r = 0;
    while (p < length) {
        // The piece length is capped by the whole length; mid itself clips the last piece at the
        // text's end.
        pieceLength = qMin(pieceLength, length);
        carried += s.mid(p, pieceLength);
        if (!allDigits(carried))
            return 0;
        // carried holds at most nine digits (999999999), so toInt cannot overflow. A remainder of
        // one or two digits leaves room for eight or seven new digits.
        r = carried.toInt() % 97;
        p += pieceLength;
        carried = QString::number(r);
        pieceLength = 9 - carried.size();
    }
    // Empty text never enters the loop and gives 0.
    return r;
}

bool CheckIBAN(const QString &text)
{
    // Only ordinary spaces are removed; tabs and other blanks stay and make a piece fail the digit
    // test.
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    return CalculateDigits(compact) == 1;
}
