#include "ui/window_font.h"

#include "fonts/carried_fonts.h"

void substituteWindowFont()
{
    QFont::insertSubstitution(WindowFontFamily, WindowFontFallback);
}

QFont windowFont()
{
    // Windows has no Liberation Sans: the program carries it.
    registerCarriedFonts();
    QFont font(WindowFontFamily);
    font.setPixelSize(WindowFontPixels);
    return font;
}
