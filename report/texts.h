#pragma once

// Every text of a chart and a report, in English and in Croatian: one
// catalogue that the drawing module and the command line's report both take
// their words from, so that a report speaks one language throughout. The
// Croatian texts use the window's own captions and terms ("Pad tlaka
// [mbar]", "Volumenski protok", "Apsolutni radni tlak"). Patterns hold %1,
// %2... for the numbers and names that fill them (fill()).
//
// This header needs no Qt.

#include "core/calculator.h"
#include "core/catalogue.h"
#include "core/max_flow.h"
#include "core/messages.h"
#include "core/model_line.h"
#include "core/number_text.h"
#include "core/warnings.h"

#include <string>
#include <string_view>

namespace tervalo::report {

using tervalo::fill;
using tervalo::Language;

struct Texts {
    // The document.
    std::string_view documentTitle;
    std::string_view project, item, revision, preparedBy, checkedBy, note, date;
    std::string_view approvedBy, roleColumn, nameColumn, signatureColumn; // the approval table
    // The service check: %1 the drop's unit in the drop columns.
    std::string_view serviceHeading, cleanDropColumn, scaledDropColumn, ratioColumn, verdictColumn;
    std::string_view keepElement, changeElement;
    // %1 the drop measured, %2 its unit, %3 the flow [m³/h], %4 the pressure [bar absolute], %5 temperature [°C]
    std::string_view serviceMeasured;
    std::string_view serviceCriteria; // %1 the factor, %2 the limit [mbar]
    std::string_view pageOf; // %1 the page, %2 the pages
    std::string_view inputsHeading, largestFlowsHeading, answerHeading, sizingHeading, modelHeading;
    std::string_view warningsHeading, noWarnings, caution;
    std::string_view modelDensity, modelPressure; // the numbers the model was given
    // The inputs.
    std::string_view filterLabel, mediumLabel, flowLabel, pressureLabel, temperatureLabel;
    std::string_view velocityLimitLabel, pressureDropLimitLabel; // %1 the unit shown
    std::string_view none;
    std::string_view ownGas;
    std::string_view gasWithDensity; // %1 the gas, %2 its relative density
    std::string_view densityOnly; // %1
    std::string_view absolutePressure; // %1 bar absolute
    std::string_view gaugePressure; // %1 absolute, %2 gauge, %3 atmosphere
    std::string_view gaugeOnly; // %1 gauge
    // The tables.
    std::string_view filterColumn, sizeColumn;
    std::string_view pressureDropColumn, velocityColumn; // %1 the unit shown
    std::string_view withinColumn;
    std::string_view yes, no, smallestMark;
    std::string_view maxFlowColumn, bindingColumn;
    std::string_view bindingVelocity, bindingPressureDrop, bindingBoth;
    std::string_view limitsWithDrop; // %1 velocity, %2 its unit, %3 pressure drop, %4 its unit
    std::string_view limitsVelocityOnly; // %1 velocity, %2 its unit
    std::string_view smallestSize; // %1 the filter type, %2 the size
    std::string_view noSmallestSize; // %1 the filter type
    // %1 type, %2 size, %3 pressure drop, %4 velocity, %5 and %6 their units
    std::string_view answerLine;
    // The units the results are shown in, when not the model's mbar and m/s.
    std::string_view shownUnitsLabel;
    std::string_view shownUnits; // %1 the pressure drop's unit, %2 the velocity's
    // The warnings; in English the core's own sentences, so these are empty.
    std::string_view compressibleWarning; // %1 drop, %2 pressure [bar], %3 the drop's unit
    std::string_view filterClassWarning; // %1 gauge pressure [bar]
    // The run's line on the other model (core/model_line.h), by the model of
    // the drops shown: %1 pressure [bar absolute], %2 temperature [°C], %3
    // the other model's drops over these, %4 the option that asks for it,
    // %5 the decision clause after ": ", or nothing.
    std::string_view byWindowWarning, byCorrectedWarning;
    // The clause: the other model's smallest sizes (%1, each "type size" or
    // noSizeOf), or that they are the same.
    std::string_view otherSmallest, otherSmallestSame, noSizeOf; // noSizeOf: %1 type
    std::string_view belowAtmosphereWarning; // %1 pressure as given, %2 its unit
    std::string_view condensationWarning; // %1 temperature [°C], %2 dew-point pressure, %3 pressure [bar]
    // A gas below its vapour pressure's range (%4, %5 that range's lowest
    // temperature [°C]): the dew point at most %2, reached or not.
    std::string_view condensationBelowRangeWarning, dewPointUnknownWarning;
    std::string_view propaneName, butaneName; // in those sentences
    std::string_view subjectWarning; // %1 the filter type and size, %2 the warning
    // The model.
    std::string_view formulas, symbols, cautionText;
    // Under --model corrected, before the formulas: the model used, then
    // the program's formula, the other model, as a note.
    std::string_view usedHeading, correctedFirstText, noteHeading, programFormulaNote;
    // The chart.
    std::string_view chartTitle; // %1 the filter types
    std::string_view listAnd;
    std::string_view conditions; // %1 gas, %2 density, %3 pressure, %4 temperature
    std::string_view conditionsCorrected; // after the conditions, under --model corrected
    std::string_view chartGauge; // %1 gauge, %2 absolute
    std::string_view chartAbsolute; // %1
    std::string_view choice; // %1 flow, %2 sizes
    std::string_view offChart;
    std::string_view legendAllowed, legendBeyond, legendLimitMark; // %1 velocity, %2 its unit
    std::string_view legendWithin; // %1 m3/h
    std::string_view legendOutside, legendChosen, legendDropLimit; // %1 pressure drop, %2 its unit
    std::string_view dropLimitMark; // on the limit's line: %1 pressure drop, %2 its unit
    std::string_view flowAxis;
    std::string_view dropAxis; // %1 the unit
    std::string_view chartFileTitle;
};

inline constexpr Texts EnglishTexts {
    .documentTitle = "Filter sizing",
    .project = "Project",
    .item = "Item",
    .revision = "Revision",
    .preparedBy = "Prepared by",
    .checkedBy = "Checked by",
    .note = "Note",
    .date = "Date",
    .approvedBy = "Approved by",
    .roleColumn = "Role",
    .nameColumn = "Name",
    .signatureColumn = "Signature",
    .serviceHeading = "Service check",
    .cleanDropColumn = "clean drop [%1]",
    .scaledDropColumn = "scaled drop [%1]",
    .ratioColumn = "ratio",
    .verdictColumn = "verdict",
    .keepElement = "keep the element",
    .changeElement = "change the element",
    .serviceMeasured = "Measured: %1 %2 at %3 m³/h, %4 bar absolute, %5 °C; scaled to the design point by the model "
                       "in force.",
    .serviceCriteria = "Change at %1 times the clean drop or above %2 mbar scaled.",
    .pageOf = "page %1 of %2",
    .inputsHeading = "Inputs",
    .largestFlowsHeading = "Largest flow per size",
    .answerHeading = "Answer",
    .sizingHeading = "Sizing",
    .modelHeading = "The model",
    .warningsHeading = "Warnings",
    .noWarnings = "None.",
    .caution = "Caution.",
    .modelDensity = "model's relative density",
    .modelPressure = "model's pressure",
    .filterLabel = "Filter",
    .mediumLabel = "Medium",
    .flowLabel = "Flow [m³/h at normal conditions]",
    .pressureLabel = "Pressure",
    .temperatureLabel = "Temperature [°C]",
    .velocityLimitLabel = "Velocity limit [%1]",
    .pressureDropLimitLabel = "Pressure-drop limit [%1]",
    .none = "none",
    .ownGas = "gas of one's own",
    .gasWithDensity = "%1 (relative density %2)",
    .densityOnly = "relative density %1",
    .absolutePressure = "%1 bar absolute",
    .gaugePressure = "%1 bar absolute (%2 bar gauge + %3 bar atmosphere)",
    .gaugeOnly = "%1 bar gauge",
    .filterColumn = "filter",
    .sizeColumn = "size",
    .pressureDropColumn = "pressure drop [%1]",
    .velocityColumn = "velocity [%1]",
    .withinColumn = "within limits",
    .yes = "yes",
    .no = "no",
    .smallestMark = "  <- smallest",
    .maxFlowColumn = "max flow [m³/h]",
    .bindingColumn = "binding limit",
    .bindingVelocity = "velocity",
    .bindingPressureDrop = "pressure drop",
    .bindingBoth = "both",
    .limitsWithDrop = "Limits: velocity at most %1 %2, pressure drop at most %3 %4.",
    .limitsVelocityOnly = "Limits: velocity at most %1 %2; no pressure-drop limit.",
    .smallestSize = "%1: %2 is the smallest size within the limits.",
    .noSmallestSize = "%1: no size is within the limits.",
    .answerLine = "%1 %2, the smallest size within the limits: pressure drop %3 %5; velocity at the nominal "
                  "bore %4 %6",
    .shownUnitsLabel = "Results shown in",
    .shownUnits = "pressure drop %1, velocity %2 (the model's mbar and m/s converted)",
    .compressibleWarning = "",
    .filterClassWarning = "",
    .byWindowWarning = "",
    .byCorrectedWarning = "",
    .otherSmallest = "",
    .otherSmallestSame = "",
    .noSizeOf = "",
    .belowAtmosphereWarning = "",
    .condensationWarning = "",
    .condensationBelowRangeWarning = "",
    .dewPointUnknownWarning = "",
    .propaneName = "propane",
    .butaneName = "n-butane",
    .subjectWarning = "%1: %2",
    .formulas = "pressure drop  Δp [mbar] = ζ · Q² · d · p · 0.0027 · 1000 / (273 + T)\n"
                "velocity       v  [m/s]  = 4 · Q · 1.01325 · (273.15 + T) / (D² · 0.011309724 · p · 273.15)",
    .symbols = "ζ: the loss coefficient of the size, D: its bore [mm], d: the gas's relative density (air = 1), "
               "Q: the flow [m³/h at normal conditions], p: the absolute pressure [bar], T: the temperature [°C]. "
               "The velocity is the actual volumetric flow (normal flow brought to p and T) through the nominal "
               "bore's cross-section.",
    .cautionText
    = "For a flow given at normal conditions, the usual correction of a pressure drop measured with air at "
      "normal conditions scales with (273 + T)/p_abs; this model scales with p_abs/(273 + T). The two agree "
      "near 1 bar absolute and 0 °C and part ways as the pressure rises — at 2 bar and 15 °C by a factor of "
      "about 3.5. At elevated pressures, check a result against the filter maker's chart.",
    .usedHeading = "Model used.",
    .correctedFirstText
    = "The pressure drops of this report are by the corrected model, the usual correction for a flow at normal "
      "conditions: Δp = Δp₀ · (1.01325 / p) · ((273.15 + T) / 273.15), Δp₀ the pressure-drop formula below at "
      "1.01325 bar absolute and 0 °C for the same size, gas and flow. The velocity is the formula's below.",
    .noteHeading = "Note.",
    .programFormulaNote
    = "The other model is the pressure-drop formula below as it stands, which scales with p_abs/(273 + T) where "
      "the correction scales with (273 + T)/p_abs. The two agree near 1 bar absolute and 0 °C and part ways as the "
      "pressure rises — at 2 bar and 15 °C by a factor of about 3.5.",
    .chartTitle = "Pressure drop of %1 filters",
    .listAnd = " and ",
    .conditions = "%1, relative density %2  ·  %3  ·  %4 °C",
    .conditionsCorrected = "  ·  pressure drop by the corrected model",
    .chartGauge = "%1 bar gauge (%2 bar absolute)",
    .chartAbsolute = "%1 bar absolute",
    .choice = "At %1 m³/h, the smallest size within the limits: %2",
    .offChart = " (that flow is off this chart)",
    .legendAllowed = "velocity at most %1 %2",
    .legendBeyond = "faster: not allowed",
    .legendLimitMark = "largest flow at %1 %2",
    .legendWithin = "%1 m³/h within the limits",
    .legendOutside = "outside them",
    .legendChosen = "smallest size within the limits",
    .legendDropLimit = "pressure-drop limit %1 %2",
    .dropLimitMark = "Δp max %1 %2",
    .flowAxis = "Flow Q [m³/h at normal conditions]",
    .dropAxis = "Pressure drop Δp [%1]",
    .chartFileTitle = "Pressure-drop chart",
};

inline constexpr Texts CroatianTexts {
    .documentTitle = "Dimenzioniranje filtra",
    .project = "Projekt",
    .item = "Pozicija",
    .revision = "Revizija",
    .preparedBy = "Izradio",
    .checkedBy = "Provjerio",
    .note = "Napomena",
    .date = "Datum",
    .approvedBy = "Odobrio",
    .roleColumn = "Uloga",
    .nameColumn = "Ime i prezime",
    .signatureColumn = "Potpis",
    .serviceHeading = "Provjera u pogonu",
    .cleanDropColumn = "Pad tlaka čistog uloška [%1]",
    .scaledDropColumn = "Svedeni pad tlaka [%1]",
    .ratioColumn = "omjer",
    .verdictColumn = "ocjena",
    .keepElement = "uložak zadržati",
    .changeElement = "uložak zamijeniti",
    .serviceMeasured = "Izmjereno: %1 %2 pri %3 m³/h, %4 bar apsolutno, %5 °C; svedeno na radnu točku modelom "
                       "koji vrijedi.",
    .serviceCriteria = "Zamjena pri %1 puta većem padu od čistog uloška ili iznad %2 mbar svedeno.",
    .pageOf = "stranica %1 od %2",
    .inputsHeading = "Ulazni podaci",
    .largestFlowsHeading = "Najveći protok po nazivnom promjeru",
    .answerHeading = "Rezultat",
    .sizingHeading = "Odabir nazivnog promjera",
    .modelHeading = "Model",
    .warningsHeading = "Upozorenja",
    .noWarnings = "Nema.",
    .caution = "Oprez.",
    .modelDensity = "relativna gustoća u modelu",
    .modelPressure = "tlak u modelu",
    .filterLabel = "Filtar",
    .mediumLabel = "Medij",
    .flowLabel = "Volumenski protok [m³/h pri normalnim uvjetima]",
    .pressureLabel = "Apsolutni radni tlak",
    .temperatureLabel = "Temperatura medija [°C]",
    .velocityLimitLabel = "Najveća brzina strujanja [%1]",
    .pressureDropLimitLabel = "Najveći pad tlaka [%1]",
    .none = "nema",
    .ownGas = "vlastiti plin",
    .gasWithDensity = "%1 (relativna gustoća %2)",
    .densityOnly = "relativna gustoća %1",
    .absolutePressure = "%1 bar apsolutno",
    .gaugePressure = "%1 bar apsolutno (%2 bar pretlaka + %3 bar tlaka okoliša)",
    .gaugeOnly = "%1 bar pretlaka",
    .filterColumn = "filtar",
    .sizeColumn = "nazivni promjer",
    .pressureDropColumn = "Pad tlaka [%1]",
    .velocityColumn = "Brzina strujanja [%1]",
    .withinColumn = "unutar granica",
    .yes = "da",
    .no = "ne",
    .smallestMark = "  <- najmanji",
    .maxFlowColumn = "najveći protok [m³/h]",
    .bindingColumn = "mjerodavna granica",
    .bindingVelocity = "brzina",
    .bindingPressureDrop = "pad tlaka",
    .bindingBoth = "obje",
    .limitsWithDrop = "Granice: brzina strujanja najviše %1 %2, pad tlaka najviše %3 %4.",
    .limitsVelocityOnly = "Granice: brzina strujanja najviše %1 %2; pad tlaka nije ograničen.",
    .smallestSize = "%1: %2 je najmanji nazivni promjer unutar granica.",
    .noSmallestSize = "%1: nijedan nazivni promjer nije unutar granica.",
    .answerLine = "%1 %2, najmanji nazivni promjer unutar granica: Pad tlaka [%5]: %3; Brzina strujanja na "
                  "nazivnom promjeru [%6]: %4",
    .shownUnitsLabel = "Jedinice rezultata",
    .shownUnits = "pad tlaka %1, brzina strujanja %2 (preračunato iz mbar i m/s modela)",
    .compressibleWarning = "Pad tlaka od %1 %3 veći je od 10 % apsolutnog tlaka od %2 bar; model plin kroz filtar "
                           "smatra nestlačivim.",
    .filterClassWarning = "Pretlak od %1 bar veći je od 6 bar pretlaka, izvan uobičajene tlačne klase takvih filtara.",
    .byWindowWarning = "Padovi tlaka izračunati su formulom programa; pri %1 bar apsolutno i %2 °C uobičajena "
                       "korekcija za protok pri normalnim uvjetima daje %3 puta toliko (%4)%5.",
    .byCorrectedWarning = "Padovi tlaka izračunati su uobičajenom korekcijom za protok pri normalnim uvjetima; pri "
                          "%1 bar apsolutno i %2 °C formula programa daje %3 puta toliko (%4)%5.",
    .otherSmallest = "po njoj su najmanji nazivni promjeri unutar granica %1",
    .otherSmallestSame = "po njoj su najmanji nazivni promjeri unutar granica isti",
    .noSizeOf = "%1 nijedan",
    .belowAtmosphereWarning = "Apsolutni tlak od %1 %2 niži je od atmosferskog; ako je to pretlak, dodajte --gauge.",
    .condensationWarning = "Plin se na ovoj točki ukapljuje: pri %1 °C ukapljuje se od %2 bar apsolutno (njegovo "
                           "rosište, propan i butan kao idealna smjesa), a tlak je %3 bar apsolutno.",
    .condensationBelowRangeWarning = "Plin se na ovoj točki ukapljuje: pri %1 °C ukapljuje se od najviše %2 bar "
                                     "apsolutno (njegovo rosište, propan i butan kao idealna smjesa, a %4, ispod "
                                     "%5 °C od kojih mu je poznat tlak para, uzet s tlakom para pri toj temperaturi), "
                                     "a tlak je %3 bar apsolutno.",
    .dewPointUnknownWarning = "Plin se na ovoj točki možda ukapljuje: pri %1 °C %4 je ispod %5 °C od kojih mu je "
                              "poznat tlak para, pa se o rosištu zna samo da je najviše %2 bar apsolutno, a tlak je "
                              "%3 bar apsolutno.",
    .propaneName = "propan",
    .butaneName = "n-butan",
    .subjectWarning = "%1: %2",
    .formulas = "pad tlaka  Δp [mbar] = ζ · Q² · d · p · 0.0027 · 1000 / (273 + T)\n"
                "brzina     v  [m/s]  = 4 · Q · 1.01325 · (273.15 + T) / (D² · 0.011309724 · p · 273.15)",
    .symbols = "ζ: koeficijent otpora nazivnog promjera, D: njegov promjer [mm], d: relativna gustoća plina "
               "(zrak = 1), Q: volumenski protok [m³/h pri normalnim uvjetima], p: apsolutni radni tlak [bar], "
               "T: temperatura medija [°C]. Brzina strujanja je stvarni volumenski protok (normni protok sveden "
               "na p i T) kroz presjek nazivnog promjera.",
    .cautionText
    = "Za protok pri normalnim uvjetima uobičajena korekcija pada tlaka izmjerenog sa zrakom pri normalnim "
      "uvjetima raste s (273 + T)/p_aps; ovaj model raste s p_aps/(273 + T). Oba se slažu blizu 1 bar "
      "apsolutno i 0 °C, a razilaze se kako tlak raste — pri 2 bar i 15 °C za faktor od oko 3.5. Pri "
      "povišenim tlakovima rezultat provjerite prema dijagramu proizvođača filtra.",
    .usedHeading = "Primijenjeni model.",
    .correctedFirstText
    = "Padovi tlaka ovog izvješća izračunati su korigiranim modelom, uobičajenom korekcijom za protok pri "
      "normalnim uvjetima: Δp = Δp₀ · (1.01325 / p) · ((273.15 + T) / 273.15), Δp₀ donja formula pada tlaka pri "
      "1.01325 bar apsolutno i 0 °C za isti nazivni promjer, plin i protok. Brzina strujanja je prema donjoj "
      "formuli.",
    .noteHeading = "Napomena.",
    .programFormulaNote
    = "Drugi model je donja formula pada tlaka kakva jest, koja raste s p_aps/(273 + T), a korekcija s "
      "(273 + T)/p_aps. Oba se slažu blizu 1 bar apsolutno i 0 °C, a razilaze se kako tlak raste — pri 2 bar i "
      "15 °C za faktor od oko 3.5.",
    .chartTitle = "Pad tlaka filtara: %1",
    .listAnd = " i ",
    .conditions = "%1, relativna gustoća %2  ·  %3  ·  %4 °C",
    .conditionsCorrected = "  ·  pad tlaka po korigiranom modelu",
    .chartGauge = "%1 bar pretlaka (%2 bar apsolutno)",
    .chartAbsolute = "%1 bar apsolutno",
    .choice = "Pri %1 m³/h najmanji nazivni promjer unutar granica: %2",
    .offChart = " (taj protok je izvan dijagrama)",
    .legendAllowed = "brzina strujanja najviše %1 %2",
    .legendBeyond = "brže: nije dopušteno",
    .legendLimitMark = "najveći protok pri %1 %2",
    .legendWithin = "%1 m³/h unutar granica",
    .legendOutside = "izvan granica",
    .legendChosen = "najmanji nazivni promjer unutar granica",
    .legendDropLimit = "najveći pad tlaka %1 %2",
    .dropLimitMark = "Δp max %1 %2",
    .flowAxis = "Volumenski protok Q [m³/h pri normalnim uvjetima]",
    .dropAxis = "Pad tlaka Δp [%1]",
    .chartFileTitle = "Dijagram pada tlaka",
};

// The languages of a chart and a report, a row each: the texts, the code a
// web page is marked with, and how a filter type is named there (the
// window's words, its page title and its shorter term, or the command
// line's name). A language is one more row and its texts; a text it leaves
// empty is the English one (the warnings, the core's own sentences).
struct LanguageRow {
    Language language;
    const Texts* texts;
    std::string_view code;
    bool windowNames;
};
inline constexpr LanguageRow Languages[] = {
    { Language::English, &EnglishTexts, "en", false },
    { Language::Croatian, &CroatianTexts, "hr", true },
};

inline const LanguageRow& languageRow(Language language)
{
    for (const LanguageRow& row : Languages) {
        if (row.language == language)
            return row;
    }
    return Languages[0];
}

inline const Texts& texts(Language language)
{
    return *languageRow(language).texts;
}

// A filter type's name in the language: the command line's name, or the
// window's term.
inline std::string_view filterName(FilterKind kind, Language language)
{
    const FilterRow& row = filterRow(kind);
    return languageRow(language).windowNames ? row.term : row.name;
}

// A filter type's title in the language: the command line's name, or the
// window's page title.
inline std::string_view filterTitle(const FilterRow& row, Language language)
{
    return languageRow(language).windowNames ? row.title : row.name;
}

// A listed gas's name in the language, by its place in the medium table:
// in Croatian the command line's own key ("Zemni plin"), in English its
// English name ("Natural gas"); the key where the place is none of them.
inline std::string_view gasName(int position, std::string_view key, Language language)
{
    constexpr std::string_view English[] = { "Air", "Natural gas", "Methane", "Propane", "Butane" };
    static_assert(std::size(English) == MediumTable.size());
    if (language == Language::Croatian || position < 0 || position >= static_cast<int>(std::size(English))
        || MediumTable[static_cast<std::size_t>(position)].label != key)
        return key;
    return English[position];
}

inline std::string_view bindingName(BindingLimit binding, Language language)
{
    const Texts& t = texts(language);
    switch (binding) {
    case BindingLimit::Velocity:
        return t.bindingVelocity;
    case BindingLimit::PressureDrop:
        return t.bindingPressureDrop;
    case BindingLimit::Both:
        break;
    }
    return t.bindingBoth;
}

// The warning's sentence, its drops in its dropUnit.
inline std::string warningText(const PointWarning& warning, Language language)
{
    const Texts& t = texts(language);
    // Where the language has no sentence of its own, the core's.
    const auto own = [&warning](std::string_view pattern, std::initializer_list<std::string_view> arguments) {
        return pattern.empty() ? warningSentence(warning) : fill(pattern, arguments);
    };
    switch (warning.kind) {
    case WarningKind::Compressible:
        return own(t.compressibleWarning, { warning.pressureDropText, warning.pressureText, warning.dropUnit });
    case WarningKind::FilterClass:
        return own(t.filterClassWarning, { warning.pressureText });
    case WarningKind::BelowAtmosphere:
        return own(t.belowAtmosphereWarning, { warning.pressureText, warning.pressureUnit });
    case WarningKind::Condensation:
    case WarningKind::DewPointUnknown:
        if (warning.belowRange) {
            return own(warning.kind == WarningKind::Condensation ? t.condensationBelowRangeWarning
                                                                  : t.dewPointUnknownWarning,
                { warning.temperatureText, warning.dewPressureText, warning.pressureText,
                    *warning.belowRange == CondensingGas::Propane ? t.propaneName : t.butaneName,
                    warning.lowestTemperatureText });
        }
        return own(t.condensationWarning, { warning.temperatureText, warning.dewPressureText, warning.pressureText });
    default:
        // The others never reach a drawing.
        break;
    }
    return warningSentence(warning);
}

// The run's line on the other model, with the other model's smallest sizes
// of the types drawn when given (each "type size", or none for a type with
// no size within the limits), or that they are the same.
inline std::string modelLineText(const ModelLine& line, char32_t decimalSymbol, Language language,
    const std::vector<std::pair<FilterKind, std::optional<std::string>>>& otherSmallest, bool same)
{
    const Texts& t = texts(language);
    // A language without its own texts (English) has the core's sentence.
    if (language == Language::English || t.byWindowWarning.empty()) {
        std::vector<SmallestByFilter> sizes;
        for (const auto& [kind, size] : otherSmallest)
            sizes.push_back({ std::string(filterName(kind, language)), size });
        return modelLineSentence(line, decimalSymbol, smallestSizesClause(sizes, same));
    }
    std::string clause;
    if (same) {
        clause = t.otherSmallestSame;
    } else {
        std::string list;
        for (std::size_t i = 0; i < otherSmallest.size(); ++i) {
            const auto& [kind, size] = otherSmallest[i];
            if (i > 0)
                list += i + 1 == otherSmallest.size() ? std::string(t.listAnd) : std::string(", ");
            const std::string type(filterName(kind, language));
            list += size ? type + " " + *size : fill(t.noSizeOf, { type });
        }
        clause = fill(t.otherSmallest, { list });
    }
    const std::string option = "--model " + std::string(modelName(line.other));
    return fill(line.shown == PressureDropModel::Window ? t.byWindowWarning : t.byCorrectedWarning,
        { sixFigureText(line.pressure.value_or(0.0), decimalSymbol),
            sixFigureText(line.temperature.value_or(0.0), decimalSymbol),
            factorRangeText(line.lowestFactor, line.highestFactor, decimalSymbol), option, ": " + clause });
}

} // namespace tervalo::report
