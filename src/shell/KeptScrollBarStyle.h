#pragma once
// The style of a result list's scroll bars: the application's, each look of
// a bar drawn once into a picture and kept where the picture can hold the
// very pixels the style draws (on a screen not scaled). Qt shares a fill that
// spans many pixel rows out to its thread pool, and the style draws a tall
// bar's groove, edges and handle with such fills: handing them over and
// waiting cost more than anything else in the first paint of a list.

#include <QProxyStyle>

namespace kit {

class KeptScrollBarStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    // The one instance, on the application's style as it is when first asked.
    static QStyle *instance();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
};

} // namespace kit
