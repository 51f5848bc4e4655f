#pragma once

// Every text the calculator shows, in one place: the window's warning, the
// error messages of number entry and of the formulas. A message is kept as
// shown before the error display adds its closing period (withClosingPeriod).

#include "core/model.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo {

// The warning for incomplete inputs; it ends in its own period.
inline constexpr std::string_view IncompleteWarning = "Niste definirali sve potrebne parametre za izračun.";

inline constexpr std::string_view DivisionByZeroMessage = "Floating point division by zero";
inline constexpr std::string_view InvalidOperationMessage = "Invalid floating point operation";
inline constexpr std::string_view OverflowMessage = "Floating point overflow";

// The text in single quotes, as every message shows a typed text.
std::string quoted(std::string_view text);

// Words as an English list: "a", "a or b", "a, b or c" (conjunction "or" or
// "and"); the help texts list the tables' rows so.
std::string listed(const std::vector<std::string>& words, std::string_view conjunction);
// "a straight", "an angled": a word after its indefinite article, which a
// vowel at its start decides.
std::string withArticle(std::string_view word);
// A paragraph's words, each line as full as width columns (characters, not
// bytes) allow; the lines end in LF, the last too.
std::string filled(std::string_view text, std::size_t width);

// "'<text>' is not a valid floating point value", the text whole, NUL bytes
// included.
std::string conversionMessage(std::string_view text);

// The largest flow per size. Each ends in its own period. The limits on the
// inputs keep both results growing with the flow: at -273 the pressure drop
// divides by zero, and below it the drop turns negative.
inline constexpr std::string_view MaxFlowTemperatureMessage
    = "The temperature must be a number above -273 °C, where the pressure drop's divisor 273 + T is positive.";
inline constexpr std::string_view MaxFlowPressureMessage = "The absolute pressure must be a number above 0 bar.";
inline constexpr std::string_view RelativeDensityMessage = "The relative density must be a number above 0 (air = 1).";
inline constexpr std::string_view MaxFlowVelocityLimitMessage = "The velocity limit must be a number above 0 m/s.";
inline constexpr std::string_view PressureDropLimitMessage = "The pressure-drop limit must be a number above 0 mbar.";
// The service check.
inline constexpr std::string_view ServiceDesignFlowMessage = "The design flow must be a number above 0 m³/h.";
inline constexpr std::string_view ServiceMeasuredFlowMessage = "The measured flow must be a number above 0 m³/h.";
inline constexpr std::string_view ServiceDesignPressureMessage
    = "The design absolute pressure must be a number above 0 bar.";
inline constexpr std::string_view ServiceMeasuredPressureMessage
    = "The measured absolute pressure must be a number above 0 bar.";
inline constexpr std::string_view ServiceDesignTemperatureMessage
    = "The design temperature must be a number above -273 °C, where the pressure drop's divisor 273 + T is positive.";
inline constexpr std::string_view ServiceMeasuredTemperatureMessage = "The measured temperature must be a number above "
                                                                      "-273 °C, where the pressure drop's divisor 273 "
                                                                      "+ T is positive.";
inline constexpr std::string_view ServiceMeasuredDropMessage
    = "The measured pressure drop must be a number of 0 mbar or above.";
inline constexpr std::string_view ServiceFactorMessage = "The factor must be a number above 0.";
// "At the design point the formulas fail: <message>" (or the measured point).
std::string serviceModelFaultMessage(std::string_view point, std::string_view message);
// "At the design point the model's pressure drop rounds to 0 mbar; nothing
// scales to or from it." (or the measured point).
std::string serviceZeroDropMessage(std::string_view point);
inline constexpr std::string_view ServiceScaledOverflowMessage
    = "The scaled pressure drop or its ratio to the clean drop is beyond the range of a number.";
// The verdicts, as a sentence's end: "Verdict: change the element."
inline constexpr std::string_view ChangeElementText = "change the element";
inline constexpr std::string_view KeepElementText = "keep the element";
inline constexpr std::string_view UndersizedText = "undersized";

// Warnings beside a computed point; each ends in its own period. The drop's
// text is in dropUnit (a drop shown in another unit than mbar).
std::string compressibleWarning(
    std::string_view dropText, std::string_view pressureText, std::string_view dropUnit = "mbar");
std::string filterClassWarning(std::string_view pressureText);
// The drop shown and the other model's for the same point, both in the unit
// given, and the other's over the one shown.
std::string otherModelWarning(std::string_view dropText, std::string_view otherDropText, std::string_view unit,
    std::string_view factorText, PressureDropModel otherModel);
// The pressure as the user gave it, in its unit.
std::string belowAtmosphereWarning(std::string_view pressureText, std::string_view unit);
std::string condensationWarning(
    std::string_view temperatureText, std::string_view dewPressureText, std::string_view pressureText);
// A gas below the lowest temperature of its vapour pressure: the dew point
// is at most dewPressureText, reached or not.
std::string condensationBelowRangeWarning(std::string_view temperatureText, std::string_view dewPressureText,
    std::string_view pressureText, std::string_view gas, std::string_view lowestText);
std::string dewPointUnknownWarning(std::string_view temperatureText, std::string_view dewPressureText,
    std::string_view pressureText, std::string_view gas, std::string_view lowestText);
std::string pressureNotPositiveWarning(std::string_view pressureText);
std::string temperatureNotAboveDivisorZeroWarning(std::string_view temperatureText);
std::string scaledBelowCleanWarning(std::string_view scaledText, std::string_view cleanText, std::string_view dropUnit);

inline constexpr std::string_view AtmosphereMessage = "The atmosphere must be a number above 0 bar.";

// A gas of one's own. Each ends in its own period; a text the user typed is
// quoted as typed, spaces around it aside.
std::string mixtureEmptyMessage(char32_t decimalSymbol);
std::string mixtureEmptyEntryMessage(std::size_t entryNumber); // counted from 1
std::string mixtureNoShareMessage(std::string_view entry);
std::string mixtureUnknownGasMessage(std::string_view label); // lists the gases
std::string mixtureGasTwiceMessage(std::string_view label);
// With a hint on the separator when the share holds an '=' because the
// decimal symbol is ',' or ';'.
std::string mixtureShareUnreadableMessage(std::string_view label, std::string_view share, char32_t decimalSymbol);
std::string mixtureShareOverflowMessage(std::string_view label, std::string_view share);
std::string mixtureShareNegativeMessage(std::string_view label, std::string_view share);
std::string mixtureSumMessage(std::string_view sumText, char32_t decimalSymbol);

// "Not even 0.001 m³/h keeps within the limits.", with the decimal symbol.
std::string noFlowWithinLimitsMessage(char32_t decimalSymbol);
// The largest flow would be 2^43 m³/h or more, where flows 0.001 apart are no
// longer told apart as doubles.
std::string flowTooLargeMessage(char32_t decimalSymbol);
// A formula's fault at a flow: "At <flow> m³/h the formulas fail: <message>",
// the message with its closing period.
std::string modelFaultMessage(std::string_view flowText, std::string_view message);

// The text of the error box: the message with a period appended, unless it is
// empty or already ends in a character whose code is at most that of '.'.
std::string withClosingPeriod(std::string_view message);

} // namespace tervalo
