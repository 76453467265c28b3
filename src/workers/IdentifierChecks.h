#pragma once
// The check routines behind the four identifier checkers of the worker
// registry: Italian VAT number, Italian tax code, credit card number, IBAN.
// Plain functions without state (QtCore only), so they can be tested and
// reused without a window.

#include <QString>
#include <array>

// ---- VAT number (partita IVA) ----------------------------------------------

// True for 11 digits whose last one is the check digit of the first ten.
bool CheckPIVA(const QString &text);

struct VatOffice
{
    const char *code;  // three digits, compared as text
    const char *name;  // UTF-8
};
// The VAT offices by the code in characters 8 to 10 of the number, in the
// order the tax authority lists them. 103 to 119 are unassigned; 120 and 121
// are the later codes of the second Bologna and Naples offices.
extern const std::array<VatOffice, 104> VatOfficeTable;
// The office name for a code, or the empty text when no office has it.
QString VatOfficeName(const QString &code);

// ---- tax code (codice fiscale) ---------------------------------------------

// True when character 16 is the check letter of characters 1 to 15. Expects
// an upper-case text of 16 characters; any other length, and any character
// outside "0" to "Z" among the first 15, gives false.
bool CheckCF(const QString &text);

// ---- credit card number ----------------------------------------------------

// The card type code: 0 when the digits among the first 20 characters fail
// the Luhn check (or there are none), otherwise the first digit minus 2
// (1 for 3, 2 for 4, 3 for 5, 4 for 6; other values name no card).
int Vc(const QString &text);
// The card name for a type code and the first two characters of the number,
// or the empty text when the pair names no card.
QString CardTypeByPrefix(int typeCode, const QString &prefix);

// ---- IBAN --------------------------------------------------------------------

// Each letter "A".."Z" becomes its place in the alphabet plus 9, in two
// digits ("A" -> "10", "Z" -> "35"); other characters stay.
QString ChangeAlpha(const QString &text);
// The IBAN remainder mod 97 (0 to 96): upper-cased, a first "IBAN" removed,
// the first four characters moved to the end, letters turned into numbers,
// then reduced piece by piece. 0 when a piece is not all digits.
int CalculateDigits(const QString &text);
// True when the text, with every blank removed, has the remainder 1.
bool CheckIBAN(const QString &text);
