#include "common/Crypt.h"

#include <QByteArray>
#include <QVector>

namespace {

const quint16 kStartKey = 0xE1A7;
const quint16 kMultiplier = 0xD4B9;
const quint16 kIncrement = 0xF29A;

// The key always advances with the scrambled byte, in both directions.
// Computed in unsigned 32-bit arithmetic and cut to 16 bits: the product of
// two 16-bit values does not fit an int.
quint16 nextKey(quint16 key, quint8 scrambled)
{
    const quint32 sum = quint16(scrambled + key);
    return quint16(sum * quint32(kMultiplier) + kIncrement);
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

QString TCrypt::Encripta(const QString &text)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() * 2);
    quint16 key = kStartKey;
    for (QChar c : text) {
        const quint8 scrambled = quint8((c.unicode() & 0xFF) ^ (key >> 8));
        out += QLatin1Char(digits[scrambled >> 4]);
        out += QLatin1Char(digits[scrambled & 0x0F]);
        key = nextKey(key, scrambled);
    }
    return out;
}

QString TCrypt::Desencripta(const QString &hex)
{
    const int n = hex.size() / 2;
    // Every pair is checked before anything is produced: a damaged store
    // gives no password at all rather than a partial one.
    QVector<quint8> bytes(n);
    for (int i = 0; i < n; ++i) {
        const int high = hexValue(hex.at(2 * i));
        const int low = hexValue(hex.at(2 * i + 1));
        if (high < 0 || low < 0)
            throw ConversionError("'" + hex.mid(2 * i, 2).toStdString()
                                  + "' is not a valid hexadecimal number");
        bytes[i] = quint8(high * 16 + low);
    }

    QString out;
    out.reserve(n);
    quint16 key = kStartKey;
    for (quint8 scrambled : bytes) {
        out += QChar(char16_t(scrambled ^ (key >> 8)));
        key = nextKey(key, scrambled);
    }
    return out;
}
