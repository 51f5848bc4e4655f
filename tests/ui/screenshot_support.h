#pragma once

// Measurements on screenshots of the window, in device pixels: the contrast
// of a text against what is behind it, and how far a text's ink reaches.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

// The relative luminance of an sRGB colour, 0 for black to 1 for white.
inline double luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

// The contrast ratio of two colours, from 1:1 to 21:1; 4.5:1 is the least
// that ordinary text needs.
inline double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TextContrast {
    QRgb background = 0;
    QRgb text = 0;
    double ratio = 1.0;
};

// A text drawn in region of shot: its background is the commonest colour
// there, its colour the pixel that stands out most from that background (the
// core of a stroke; the smoothed edges lie between the two).
inline TextContrast measureText(const QImage& shot, QRect region)
{
    region &= shot.rect();
    QHash<QRgb, int> counts;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xff000000];
    TextContrast measured;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            measured.background = it.key();
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrastRatio(it.key(), measured.background);
        if (ratio > measured.ratio) {
            measured.ratio = ratio;
            measured.text = it.key();
        }
    }
    return measured;
}

// The first and last columns of region in which some pixel differs from the
// background colour; {-1, -1} when none does.
inline std::pair<int, int> inkColumns(const QImage& image, QRect region, QRgb background)
{
    region &= image.rect();
    int first = -1;
    int last = -1;
    for (int x = region.left(); x <= region.right(); ++x) {
        for (int y = region.top(); y <= region.bottom(); ++y) {
            if ((image.pixel(x, y) | 0xff000000) != (background | 0xff000000)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return { first, last };
}

// A rectangle in a widget's own coordinates, in the device pixels of a
// screenshot taken of window at the given device pixel ratio.
inline QRect deviceRect(const QWidget* widget, const QWidget* window, QRect rect, qreal ratio)
{
    const QRect inWindow(widget->mapTo(window, rect.topLeft()), rect.size());
    return QRect(qRound(inWindow.x() * ratio), qRound(inWindow.y() * ratio), qRound(inWindow.width() * ratio),
        qRound(inWindow.height() * ratio));
}
