#pragma once
// The password scrambler: each character's low 8 bits XOR the high byte of a
// running 16-bit key, written as two upper-case hexadecimal digits.

#include <QString>
#include <stdexcept>

class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TCrypt
{
public:
    static QString Encripta(const QString &text);
    // Throws ConversionError when a pair is not a hexadecimal number; a last
    // odd digit is ignored.
    static QString Desencripta(const QString &hex);
};
