#pragma once
// The clock seam: today and now, fixed by tests.

#include <QDate>
#include <QDateTime>

class Clock
{
public:
    static QDate today();
    static QDateTime now();
    // Tests pin the clock; an invalid value returns to the system clock.
    static void setFixed(const QDateTime &when);
};
