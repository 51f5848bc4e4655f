#pragma once

// The fonts the program carries, made known to Qt; once a Qt GUI
// application exists, before the first text is laid out. Calling it again
// does nothing. Where the system has the fonts (Linux), it does nothing.
void registerCarriedFonts();
