#pragma once

// The window's fonts. The window asks for "MS Sans Serif" at 11 pixels, the
// size its layout was drawn for. Linux has no such font, and fontconfig's own
// choice (DejaVu Sans) is so wide that the velocity caption runs into its
// result; Liberation Sans, metric-compatible with Arial, keeps every text in
// its place.

#include <QFont>
#include <QString>

inline constexpr int WindowFontPixels = 11;
inline constexpr int ButtonFontPixels = 13;

inline const QString WindowFontFamily = QStringLiteral("MS Sans Serif");
inline const QString WindowFontFallback = QStringLiteral("Liberation Sans");

// Registers the fallback; call once before the window is created.
void substituteWindowFont();

// "MS Sans Serif", 11 pixels: the window's default font.
QFont windowFont();
