// The password store reader and the unscrambler, on any store content.
//  - reading never fails: a damaged store gives a value or nothing;
//  - a value unscrambles or is refused as not hexadecimal, never anything else;
//  - what unscrambles scrambles back to the same digits (upper-cased, a last
//    odd digit dropped), and any text of 8-bit characters scrambles and
//    unscrambles back to itself.

#include "FuzzSupport.h"

#include "common/Crypt.h"
#include "common/PasswordStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), int(size));
    const QString value = PasswordStore::parseValue(content);
    try {
        const QString password = TCrypt::Desencripta(value);
        const QString digits = value.left(value.size() / 2 * 2).toUpper();
        fuzz::require(TCrypt::Encripta(password) == digits, "unscrambled then scrambled gives the digits back",
                      value);
    } catch (const ConversionError &) {
    }

    const QString text = QString::fromLatin1(content);
    const QString scrambled = TCrypt::Encripta(text);
    fuzz::require(scrambled.size() == 2 * text.size(), "two digits a character");
    fuzz::require(TCrypt::Desencripta(scrambled) == text, "scrambled then unscrambled gives the text back", text);
    return 0;
}
