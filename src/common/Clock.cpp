/*
 * Gives today and now from the system clock unless a valid fixed time overrides both.
 */
#include "common/Clock.h"

namespace {
QDateTime fixed;
}

QDate Clock::today() { return now().date(); }

QDateTime Clock::now() { return fixed.isValid() ? fixed : QDateTime::currentDateTime(); }

void Clock::setFixed(const QDateTime &when) { fixed = when; }
