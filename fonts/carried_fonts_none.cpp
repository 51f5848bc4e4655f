#include "fonts/carried_fonts.h"

void registerCarriedFonts()
{
}
