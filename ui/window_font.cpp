#include "ui/window_font.h"

void substituteWindowFont()
{
    QFont::insertSubstitution(WindowFontFamily, WindowFontFallback);
}

QFont windowFont()
{
    QFont font(WindowFontFamily);
    font.setPixelSize(WindowFontPixels);
    return font;
}
