#pragma once

// Filter types of one's own, read from a catalogue file (JSON) and added
// after the built-in rows of FilterTable for the whole run:
//
//     tervalo::useFilterCatalogue(tervalo::readFilterCatalogue("filters.json"));  // FilterFileError
//     for (const tervalo::FilterRow& filter : tervalo::filterTypes()) ...          // built-in, then the file's
//
// Each size's loss, given as the window model's coefficient (zeta), as K on
// the nominal bore or as a measured point, becomes that coefficient once, in
// extended precision, when the file is read; from then on a loaded size is a
// SizeRow like any other and both pressure-drop models apply to it. A file
// is read whole and checked whole before anything of it is used: it is
// taken entirely or refused.

#include "core/calculator.h"
#include "core/max_flow.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo {

// The drawing a page shows for a file's type that names no picture of its
// own (assets/draw_pictures.py draws it with the built-in ones).
inline constexpr std::string_view PlainFilterPicture = "filter_plain";

// A filter file that cannot be read, is not JSON or holds a wrong field.
// what() names the file and, for a wrong field, the type, the size and the
// field.
class FilterFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a size's loss was given in the file.
enum class LossForm { Zeta, K, Reference };

struct CatalogueSize {
    std::string label;
    std::int32_t boreDiameter = 0; // mm
    double lossCoefficient = 0.0; // the window model's, whatever the form
    LossForm form = LossForm::Zeta;
};

struct CatalogueType {
    std::string key; // on the command line, in CSV and JSON
    std::string croatianTitle; // "hr", or "en" where the file gives no "hr"
    std::string englishTitle; // "en", or "hr" where the file gives no "en"
    std::optional<double> maxVelocity; // m/s
    std::filesystem::path picture; // empty: none given
    std::vector<CatalogueSize> sizes;
};

struct FilterCatalogue {
    std::vector<CatalogueType> types;
};

// The catalogue in text, named name in messages; a picture's path is taken
// relative to folder. Throws FilterFileError.
FilterCatalogue parseFilterCatalogue(std::string_view text, std::string_view name, const std::filesystem::path& folder);
// The catalogue in a file. Throws FilterFileError.
FilterCatalogue readFilterCatalogue(const std::filesystem::path& file);

// A path from its UTF-8 text, on every platform.
std::filesystem::path pathFromUtf8(std::string_view text);

// The coefficient of a loss given as K on the nominal bore of bore mm (the
// inverse of nominalLossCoefficient, core/model.h).
long double lossCoefficientFromNominal(long double k, std::int32_t bore);

// A measured point: the drop [mbar] at a flow [m3/h at normal conditions]
// of a gas of that relative density at that absolute pressure [bar] and
// temperature [degrees C]. A point away from 1.01325 bar and 0 degrees C is
// brought there as a maker's figure is, the drop growing with the operating
// density times the operating velocity squared (the corrected model), and
// the window's formula then gives the coefficient.
struct MeasuredLoss {
    double flow;
    double drop;
    double relativeDensity;
    double pressure;
    double temperature;
};
long double lossCoefficientFromPoint(const MeasuredLoss& point);

// The types of the catalogue join the built-in ones for the rest of the run
// (an earlier catalogue's are dropped). Called before any other thread
// reads the types.
void useFilterCatalogue(FilterCatalogue catalogue);

// The catalogue in force, none before useFilterCatalogue: for a module of
// its own (the drawing module) to use the same types.
const FilterCatalogue* filterCatalogueInUse();

// Every filter type in force: FilterTable's rows, then the catalogue's. Each
// row's kind is its place here.
std::span<const FilterRow> filterTypes();

// The catalogue's entry of a loaded type; none for a built-in one.
const CatalogueType* catalogueType(FilterKind kind);

// The velocity limit a type's own: a filter file's type's max_velocity when
// limits take the types' own, none otherwise.
std::optional<double> ownVelocityLimit(FilterKind kind, const FlowLimits& limits);
// The limits for the sizes of a type: its own velocity limit in place of the
// default one.
FlowLimits limitsOf(FilterKind kind, const FlowLimits& limits);

} // namespace tervalo
