#include "core/filter_catalogue.h"

#include "core/messages.h"
#include "core/model.h"
#include "core/number_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <memory>
#include <sstream>

namespace tervalo {

namespace {

using Json = nlohmann::json;

std::string utf8Of(const std::filesystem::path& path);

// Where in the file a field is, for its message: "type 2 (\"ystr\"), size 3
// (\"DN65\")", counted from 1 as a person counts.
class Place {
public:
    explicit Place(std::string_view file) : m_file(file) { }

    Place inType(std::size_t index, const Json& type) const { return within("type", index, type, "key"); }
    Place inSize(std::size_t index, const Json& size) const { return within("size", index, size, "size"); }

    [[noreturn]] void fail(std::string_view field, std::string_view what) const
    {
        std::string message = m_file + ": ";
        if (!m_where.empty())
            message += m_where + ": ";
        if (!field.empty())
            message += "\"" + std::string(field) + "\" ";
        message += what;
        throw FilterFileError(message);
    }

private:
    Place within(std::string_view noun, std::size_t index, const Json& item, const char* nameField) const
    {
        Place inner = *this;
        if (!inner.m_where.empty())
            inner.m_where += ", ";
        inner.m_where += std::string(noun) + " " + std::to_string(index + 1);
        if (item.is_object()) {
            const auto name = item.find(nameField);
            if (name != item.end() && name->is_string())
                inner.m_where += " (" + name->dump() + ")";
        }
        return inner;
    }

    std::string m_file;
    std::string m_where;
};

void refuseUnknownFields(const Json& object, std::initializer_list<std::string_view> known, const Place& place)
{
    for (const auto& [field, value] : object.items()) {
        if (std::find(known.begin(), known.end(), field) == known.end()) {
            std::string list;
            for (const std::string_view name : known)
                list += (list.empty() ? "" : ", ") + std::string(name);
            place.fail(field, "is no field here (the fields are " + list + ")");
        }
    }
}

const Json* optionalField(const Json& object, const char* field)
{
    const auto found = object.find(field);
    return found == object.end() ? nullptr : &*found;
}

const Json& requiredField(const Json& object, const char* field, const Place& place)
{
    if (const Json* value = optionalField(object, field))
        return *value;
    place.fail(field, "is missing");
}

// A number above zero (or above a floor) that a double holds.
double positiveNumber(const Json& value, const char* field, std::string_view unit, const Place& place)
{
    if (!value.is_number())
        place.fail(field, "must be a number above 0" + std::string(unit));
    const double number = value.get<double>();
    if (!std::isfinite(number) || number <= 0.0)
        place.fail(field, "must be a number above 0" + std::string(unit) + ", not " + value.dump());
    return number;
}

std::string text(const Json& value, const char* field, const Place& place)
{
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
        place.fail(field, "must be a text that is not empty");
    const std::string& result = value.get_ref<const std::string&>();
    if (std::any_of(result.begin(), result.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        place.fail(field, "must not hold a control character");
    return result;
}

bool isKeyCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

double storedCoefficient(long double coefficient, const char* field, const Place& place)
{
    if (!std::isfinite(coefficient) || coefficient <= 0.0L
        || coefficient > static_cast<long double>(std::numeric_limits<double>::max())
        || coefficient < static_cast<long double>(std::numeric_limits<double>::min()))
        place.fail(field, "gives a loss coefficient beyond the range of a double");
    return storeAsDouble(coefficient);
}

double lossFromReference(const Json& reference, const Place& place)
{
    if (!reference.is_object())
        place.fail("reference", "must be an object with flow and drop_mbar (and medium, pressure, temperature)");
    refuseUnknownFields(reference, { "flow", "drop_mbar", "medium", "pressure", "temperature" }, place);
    MeasuredLoss point { 0.0, 0.0, 1.0, ReferencePointPressure, ReferencePointTemperature };
    point.flow = positiveNumber(requiredField(reference, "flow", place), "flow", " m³/h", place);
    point.drop = positiveNumber(requiredField(reference, "drop_mbar", place), "drop_mbar", " mbar", place);
    if (const Json* medium = optionalField(reference, "medium")) {
        const std::string label = text(*medium, "medium", place);
        const int position = findMedium(label);
        if (position == NoPosition) {
            std::vector<std::string> labels;
            for (const MediumRow& row : MediumTable)
                labels.emplace_back(row.label);
            place.fail("medium", "must be one of " + listed(labels, "or") + ", not " + medium->dump());
        }
        point.relativeDensity = lookUpMedium(position);
    }
    if (const Json* pressure = optionalField(reference, "pressure"))
        point.pressure = positiveNumber(*pressure, "pressure", " bar absolute", place);
    if (const Json* temperature = optionalField(reference, "temperature")) {
        if (!temperature->is_number() || !std::isfinite(temperature->get<double>())
            || temperature->get<double>() <= -273.15)
            place.fail("temperature", "must be a number above -273.15 °C");
        point.temperature = temperature->get<double>();
    }
    return storedCoefficient(lossCoefficientFromPoint(point), "reference", place);
}

CatalogueSize readSize(const Json& size, const Place& place)
{
    if (!size.is_object())
        place.fail("", "must be an object with size, bore_mm and one of zeta, K, reference");
    refuseUnknownFields(size, { "size", "bore_mm", "zeta", "K", "reference" }, place);
    CatalogueSize result;
    result.label = text(requiredField(size, "size", place), "size", place);
    const Json& bore = requiredField(size, "bore_mm", place);
    const double boreValue = bore.is_number() ? bore.get<double>() : 0.0;
    if (!bore.is_number() || !(boreValue >= 1.0) || boreValue > std::numeric_limits<std::int32_t>::max()
        || boreValue != std::floor(boreValue))
        place.fail("bore_mm", "must be a whole number of millimetres from 1 to 2147483647, not " + bore.dump());
    result.boreDiameter = static_cast<std::int32_t>(boreValue);

    const Json* zeta = optionalField(size, "zeta");
    const Json* k = optionalField(size, "K");
    const Json* reference = optionalField(size, "reference");
    const int forms = (zeta != nullptr) + (k != nullptr) + (reference != nullptr);
    if (forms != 1)
        place.fail("",
            forms == 0 ? "gives no loss: one of zeta, K or reference is needed"
                       : "gives its loss more than once: one of zeta, K or reference is needed");
    if (zeta) {
        result.form = LossForm::Zeta;
        result.lossCoefficient = storedCoefficient(positiveNumber(*zeta, "zeta", "", place), "zeta", place);
    } else if (k) {
        result.form = LossForm::K;
        const double given = positiveNumber(*k, "K", "", place);
        result.lossCoefficient = storedCoefficient(lossCoefficientFromNominal(given, result.boreDiameter), "K", place);
    } else {
        result.form = LossForm::Reference;
        result.lossCoefficient = lossFromReference(*reference, place);
    }
    return result;
}

std::string utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool isPictureFile(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension == ".png" || extension == ".svg";
}

CatalogueType readType(const Json& type, const Place& place, const std::filesystem::path& folder)
{
    if (!type.is_object())
        place.fail("", "must be an object with key, title and sizes");
    refuseUnknownFields(type, { "key", "title", "sizes", "max_velocity", "picture" }, place);
    CatalogueType result;
    result.key = text(requiredField(type, "key", place), "key", place);
    if (!std::all_of(result.key.begin(), result.key.end(), isKeyCharacter)
        || std::all_of(result.key.begin(), result.key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        place.fail("key",
            "must be letters, digits, - and _ (not digits alone: those name a type by its place), not "
                + Json(result.key).dump());
    for (const FilterRow& builtIn : FilterTable) {
        if (builtIn.name == result.key)
            place.fail("key", "is the key of a built-in filter type");
    }

    const Json& title = requiredField(type, "title", place);
    if (!title.is_object())
        place.fail("title", "must be an object of texts by language (en, hr)");
    refuseUnknownFields(title, { "en", "hr" }, place);
    std::string english;
    std::string croatian;
    if (const Json* en = optionalField(title, "en"))
        english = text(*en, "en", place);
    if (const Json* hr = optionalField(title, "hr"))
        croatian = text(*hr, "hr", place);
    if (english.empty() && croatian.empty())
        place.fail("title", "must give en, hr or both");
    result.englishTitle = english.empty() ? croatian : english;
    result.croatianTitle = croatian.empty() ? english : croatian;

    if (const Json* limit = optionalField(type, "max_velocity"))
        result.maxVelocity = positiveNumber(*limit, "max_velocity", " m/s", place);
    if (const Json* picture = optionalField(type, "picture")) {
        const std::filesystem::path path = folder / pathFromUtf8(text(*picture, "picture", place));
        if (!isPictureFile(path))
            place.fail("picture", "must name a PNG or SVG file (.png, .svg), not " + picture->dump());
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            place.fail("picture", "names no file: " + Json(utf8Of(path)).dump());
        result.picture = path;
    }

    const Json& sizes = requiredField(type, "sizes", place);
    if (!sizes.is_array() || sizes.empty())
        place.fail("sizes", "must be a list of at least one size");
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const Place sizePlace = place.inSize(i, sizes[i]);
        CatalogueSize size = readSize(sizes[i], sizePlace);
        if (std::any_of(result.sizes.begin(), result.sizes.end(),
                [&size](const CatalogueSize& earlier) { return earlier.label == size.label; }))
            sizePlace.fail("size", "names a size twice");
        result.sizes.push_back(std::move(size));
    }
    return result;
}

// Line and column (from 1, in bytes) of a byte offset of the text.
std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return { line, column };
}

// The parser's reason without its own prefix and position.
std::string parseReason(const std::string& what)
{
    const std::size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

std::filesystem::path pathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

long double lossCoefficientFromNominal(long double k, std::int32_t bore)
{
    // nominalLossCoefficient solved for the coefficient: K = 2 * 100 * zeta
    // * 1.01325 * 2.7 / 273 * A^2 / 1.293, A the bore's area as the velocity
    // takes it.
    const long double dropPerCoefficient
        = static_cast<long double>(ReferencePointPressure) * 0.0027L * 1000.0L / 273.0L;
    const long double area = static_cast<long double>(bore) * bore * 0.011309724L / 4.0L;
    return k * static_cast<long double>(AirReferenceDensity) / (2.0L * 100.0L * dropPerCoefficient * area * area);
}

long double lossCoefficientFromPoint(const MeasuredLoss& point)
{
    long double drop = point.drop;
    drop *= static_cast<long double>(point.pressure) / ReferencePointPressure;
    drop *= 273.15L / (273.15L + point.temperature);
    const long double flow = point.flow;
    return drop * 273.0L
        / (flow * flow * point.relativeDensity * static_cast<long double>(ReferencePointPressure) * 0.0027L * 1000.0L);
}

FilterCatalogue parseFilterCatalogue(std::string_view text, std::string_view name, const std::filesystem::path& folder)
{
    const Place place(name);
    Json document;
    try {
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        const auto [line, column] = lineAndColumn(text, error.byte == 0 ? 0 : error.byte - 1);
        place.fail("",
            "is not JSON: line " + std::to_string(line) + ", column " + std::to_string(column) + ": "
                + parseReason(error.what()));
    }
    if (!document.is_object())
        place.fail("", "must hold an object with version and types");
    refuseUnknownFields(document, { "version", "types" }, place);
    const Json& version = requiredField(document, "version", place);
    if (version != 1)
        place.fail("version", "must be 1, not " + version.dump());
    const Json& types = requiredField(document, "types", place);
    if (!types.is_array() || types.empty())
        place.fail("types", "must be a list of at least one filter type");
    FilterCatalogue catalogue;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const Place typePlace = place.inType(i, types[i]);
        CatalogueType type = readType(types[i], typePlace, folder);
        if (std::any_of(catalogue.types.begin(), catalogue.types.end(),
                [&type](const CatalogueType& earlier) { return earlier.key == type.key; }))
            typePlace.fail("key", "names a type twice");
        catalogue.types.push_back(std::move(type));
    }
    if (FilterTable.size() + catalogue.types.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        place.fail("types", "lists too many types");
    return catalogue;
}

FilterCatalogue readFilterCatalogue(const std::filesystem::path& file)
{
    const std::string name = utf8Of(file);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    if (!in || in.bad())
        throw FilterFileError(name + ": cannot be read: " + std::strerror(errno));
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw FilterFileError(name + ": cannot be read: " + std::strerror(EISDIR));
    return parseFilterCatalogue(text.str(), name, file.parent_path());
}

namespace {

// The types in force when a catalogue is used: the built-in rows, then one
// row per loaded type whose texts and sizes the catalogue holds.
struct LoadedTypes {
    FilterCatalogue catalogue;
    std::vector<std::vector<SizeRow>> sizes;
    std::vector<FilterRow> rows;
};

std::unique_ptr<LoadedTypes>& loadedTypes()
{
    static std::unique_ptr<LoadedTypes> types;
    return types;
}

} // namespace

void useFilterCatalogue(FilterCatalogue catalogue)
{
    auto types = std::make_unique<LoadedTypes>();
    types->catalogue = std::move(catalogue);
    types->rows.assign(FilterTable.begin(), FilterTable.end());
    for (const CatalogueType& type : types->catalogue.types) {
        std::vector<SizeRow>& rows = types->sizes.emplace_back();
        for (const CatalogueSize& size : type.sizes)
            rows.push_back({ size.label, size.boreDiameter, size.lossCoefficient });
    }
    for (std::size_t i = 0; i < types->catalogue.types.size(); ++i) {
        const CatalogueType& type = types->catalogue.types[i];
        // The box of a file's picture: the width of the wider built-in
        // picture, the height of the taller, where both stand.
        types->rows.push_back({ static_cast<FilterKind>(types->rows.size()), type.key, types->sizes[i],
            type.croatianTitle, { type.picture.empty() ? PlainFilterPicture : std::string_view(), 305, 39, 88, 114 },
            type.croatianTitle });
    }
    loadedTypes() = std::move(types);
}

const FilterCatalogue* filterCatalogueInUse()
{
    const auto& types = loadedTypes();
    return types ? &types->catalogue : nullptr;
}

std::span<const FilterRow> filterTypes()
{
    if (const auto& types = loadedTypes())
        return types->rows;
    return FilterTable;
}

const CatalogueType* catalogueType(FilterKind kind)
{
    const auto& types = loadedTypes();
    const auto index = static_cast<std::size_t>(kind);
    if (!types || index < FilterTable.size() || index >= types->rows.size())
        return nullptr;
    return &types->catalogue.types[index - FilterTable.size()];
}

} // namespace tervalo

namespace tervalo {

std::optional<double> ownVelocityLimit(FilterKind kind, const FlowLimits& limits)
{
    if (!limits.typesOwnVelocity)
        return std::nullopt;
    const CatalogueType* type = catalogueType(kind);
    return type ? type->maxVelocity : std::nullopt;
}

FlowLimits limitsOf(FilterKind kind, const FlowLimits& limits)
{
    FlowLimits own = limits;
    if (const std::optional<double> velocity = ownVelocityLimit(kind, limits))
        own.maxVelocity = *velocity;
    return own;
}

} // namespace tervalo
