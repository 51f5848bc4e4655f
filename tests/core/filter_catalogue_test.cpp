#include "core/filter_catalogue.h"

#include "core/answer.h"
#include "core/calculator.h"
#include "core/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using tervalo::FilterCatalogue;
using tervalo::FilterFileError;
using tervalo::FilterKind;
using tervalo::LossForm;

FilterCatalogue parse(const std::string& text)
{
    return tervalo::parseFilterCatalogue(text, "f.json", std::filesystem::path());
}

// The built-in types alone again after each test that loads a catalogue.
class FilterCatalogueTest : public ::testing::Test {
protected:
    void TearDown() override { tervalo::useFilterCatalogue({}); }
};

const char* const ThreeForms = R"({"version": 1, "types": [
  {"key": "ystr", "title": {"en": "Y strainer", "hr": "Filtar Y"}, "max_velocity": 15,
   "sizes": [{"size": "DN40", "bore_mm": 41, "K": 3.0},
             {"size": "DN50", "bore_mm": 55, "zeta": 0.0457},
             {"size": "DN65", "bore_mm": 66, "reference": {"flow": 200, "drop_mbar": 4.0}},
             {"size": "DN80", "bore_mm": 82.0,
              "reference": {"flow": 150, "drop_mbar": 6.5, "medium": "Metan", "pressure": 2, "temperature": 15}}]},
  {"key": "basket", "title": {"hr": "Košarasti"}, "sizes": [{"size": "DN100", "bore_mm": 107, "zeta": 0.01}]}]})";

// Each form becomes the coefficient that the sizes' relations give, worked
// out exactly with fractions: K = 3 on a 41 mm bore is 3 * 1.293 * 273 /
// (2 * 100 * 1.01325 * 2.7 * A^2), A = 41^2 * 0.011309724 / 4; 4 mbar at
// 200 m3/h of air at the reference point is 4 * 273 / (200^2 * 1.01325 *
// 2.7); 6.5 mbar at 150 m3/h of methane at 2 bar and 15 degrees C is first
// brought to the reference point by (2 / 1.01325) * 273.15 / 288.15.
TEST_F(FilterCatalogueTest, EachLossFormGivesTheCoefficientOfItsRelation)
{
    const FilterCatalogue catalogue = parse(ThreeForms);
    ASSERT_EQ(catalogue.types.size(), 2u);
    const tervalo::CatalogueType& y = catalogue.types[0];
    EXPECT_EQ(y.key, "ystr");
    EXPECT_EQ(y.englishTitle, "Y strainer");
    EXPECT_EQ(y.croatianTitle, "Filtar Y");
    EXPECT_EQ(y.maxVelocity, 15.0);
    EXPECT_TRUE(y.picture.empty());
    ASSERT_EQ(y.sizes.size(), 4u);

    struct Expected {
        LossForm form;
        std::int32_t bore;
        double coefficient;
    };
    const Expected expected[] = {
        { LossForm::K, 41, 0.085674700898130035087 },
        { LossForm::Zeta, 55, 0.0457 },
        { LossForm::Reference, 66, 0.0099788908079063518702 },
        { LossForm::Reference, 82, 0.098072305229495282397 },
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(y.sizes[i].label);
        EXPECT_EQ(y.sizes[i].form, expected[i].form);
        EXPECT_EQ(y.sizes[i].boreDiameter, expected[i].bore);
        EXPECT_NEAR(y.sizes[i].lossCoefficient, expected[i].coefficient, expected[i].coefficient * 1e-15);
    }
    EXPECT_EQ(y.sizes[1].lossCoefficient, 0.0457);
    // The title that is not given is the other one.
    EXPECT_EQ(catalogue.types[1].englishTitle, "Košarasti");
    EXPECT_EQ(catalogue.types[1].croatianTitle, "Košarasti");
}

// K read from the file is the K the sizes list prints for the size.
TEST_F(FilterCatalogueTest, KComesBackAsTheNominalLossCoefficient)
{
    for (const double k : { 0.5, 3.0, 7.049, 120.0 }) {
        for (const std::int32_t bore : { 12, 41, 159, 600 }) {
            const double coefficient = tervalo::storeAsDouble(tervalo::lossCoefficientFromNominal(k, bore));
            const long double back = tervalo::nominalLossCoefficient({ "DN", bore, coefficient });
            EXPECT_NEAR(static_cast<double>(back), k, k * 1e-15) << k << " on " << bore << " mm";
        }
    }
}

// A point measured away from the reference point: the corrected model gives
// back the measured drop there, and the window's formula the drop brought to
// the reference point.
TEST_F(FilterCatalogueTest, AMeasuredPointIsWhatTheCorrectedModelGivesThere)
{
    tervalo::useFilterCatalogue(parse(ThreeForms));
    const FilterKind y = tervalo::filterKindAt(2);
    tervalo::PointValues values { y, 3, tervalo::lookUpMedium(tervalo::findMedium("Metan")), 150.0, 2.0, 15.0 };
    values.model = tervalo::PressureDropModel::Corrected;
    const tervalo::PointAnswer measured = tervalo::answerValues(values, U'.');
    ASSERT_EQ(measured.verdict, tervalo::Verdict::Computed) << measured.message;
    EXPECT_NEAR(measured.pressureDrop, 6.5, 6.5 * 1e-14);
    EXPECT_EQ(measured.pressureDropText, "6.500");

    values.model = tervalo::PressureDropModel::Window;
    values.pressure = 1.01325;
    values.temperature = 0.0;
    const double atReference = tervalo::answerValues(values, U'.').pressureDrop;
    EXPECT_NEAR(atReference, 6.5 * 2 / 1.01325 * 273.15 / 288.15, 1e-13);
}

// The loaded types follow the built-in ones, each kind its place, and every
// lookup of the tables serves them as it serves the built-in types; a size
// restated from the straight filter answers as the straight filter does.
TEST_F(FilterCatalogueTest, LoadedTypesJoinTheBuiltInOnes)
{
    EXPECT_EQ(tervalo::filterTypes().size(), tervalo::FilterTable.size());
    tervalo::useFilterCatalogue(parse(ThreeForms));
    const auto types = tervalo::filterTypes();
    ASSERT_EQ(types.size(), tervalo::FilterTable.size() + 2);
    for (std::size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(types[i].kind), i);
    EXPECT_EQ(types[0].name, "straight");
    EXPECT_EQ(types[2].name, "ystr");
    EXPECT_EQ(types[3].name, "basket");
    EXPECT_EQ(types[2].title, "Filtar Y");

    const FilterKind y = tervalo::filterKindAt(2);
    EXPECT_EQ(tervalo::catalogueType(FilterKind::Straight), nullptr);
    ASSERT_NE(tervalo::catalogueType(y), nullptr);
    EXPECT_EQ(tervalo::catalogueType(y)->key, "ystr");
    EXPECT_EQ(tervalo::findSize(y, "DN50"), 1);
    EXPECT_EQ(tervalo::findSize(y, "DN25"), tervalo::NoPosition);
    EXPECT_EQ(tervalo::lookUpSize(y, 2).boreDiameter, 66);
    EXPECT_THROW(tervalo::lookUpSize(y, 4), std::out_of_range);
    EXPECT_THROW(tervalo::filterKindAt(4), std::out_of_range);

    const tervalo::FieldTexts fields { "100", "2", "15" };
    const tervalo::PointAnswer straight = tervalo::answerPoint({ FilterKind::Straight, 1, 0, fields }, U'.');
    const tervalo::PointAnswer restated = tervalo::answerPoint({ y, 1, 0, fields }, U'.');
    EXPECT_EQ(restated.pressureDropText, straight.pressureDropText);
    EXPECT_EQ(restated.velocityText, straight.velocityText);
    EXPECT_EQ(restated.pressureDrop, straight.pressureDrop);

    tervalo::useFilterCatalogue({});
    EXPECT_EQ(tervalo::filterTypes().size(), tervalo::FilterTable.size());
    EXPECT_THROW(tervalo::filterKindAt(2), std::out_of_range);
}

TEST_F(FilterCatalogueTest, APictureIsFoundBesideTheFile)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tervalo_filter_catalogue_test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "y.png") << "not read here";
    std::ofstream(folder / "f.json") << R"({"version": 1, "types": [{"key": "y", "title": {"en": "Y"},
        "picture": "y.png", "sizes": [{"size": "DN40", "bore_mm": 41, "zeta": 0.1}]}]})";
    const FilterCatalogue catalogue = tervalo::readFilterCatalogue(folder / "f.json");
    EXPECT_EQ(catalogue.types.at(0).picture, folder / "y.png");
    std::filesystem::remove_all(folder);
}

// A file is refused whole with a message that names the type, the size and
// the field at fault.
TEST_F(FilterCatalogueTest, BadFilesAreRefusedWithTheirFault)
{
    const std::string size = R"({"size": "DN40", "bore_mm": 41, "zeta": 0.1})";
    const auto oneType = [&size](const std::string& fields, const std::string& sizes = "") {
        return R"({"version": 1, "types": [{"key": "y", "title": {"en": "Y"}, "sizes": [)"
            + (sizes.empty() ? size : sizes) + "]" + fields + "}]}";
    };
    const auto oneSize = [&oneType](const std::string& text) { return oneType("", text); };
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        { "{\"version\": 1,\n \"types\": [}",
            "f.json: is not JSON: line 2, column 12: syntax error while parsing value - unexpected '}'; expected '[', "
            "'{', or a literal" },
        { "[]", "f.json: must hold an object with version and types" },
        { R"({"version": 2, "types": []})", "f.json: \"version\" must be 1, not 2" },
        { R"({"types": []})", "f.json: \"version\" is missing" },
        { R"({"version": 1, "types": []})", "f.json: \"types\" must be a list of at least one filter type" },
        { R"({"version": 1, "types": [], "typo": 1})",
            "f.json: \"typo\" is no field here (the fields are version, types)" },
        { R"({"version": 1, "types": [{"key": "straight", "title": {"en": "S"}, "sizes": []}]})",
            "f.json: type 1 (\"straight\"): \"key\" is the key of a built-in filter type" },
        { R"({"version": 1, "types": [{"key": "a b", "title": {"en": "S"}, "sizes": []}]})",
            "f.json: type 1 (\"a b\"): \"key\" must be letters, digits, - and _ (not digits alone: those name a "
            "type by its place), not \"a b\"" },
        { R"({"version": 1, "types": [{"key": "7", "title": {"en": "S"}, "sizes": []}]})",
            "f.json: type 1 (\"7\"): \"key\" must be letters, digits, - and _ (not digits alone: those name a "
            "type by its place), not \"7\"" },
        { R"({"version": 1, "types": [{"title": {"en": "S"}, "sizes": []}]})", "f.json: type 1: \"key\" is missing" },
        { R"({"version": 1, "types": [{"key": "y", "title": {}, "sizes": []}]})",
            "f.json: type 1 (\"y\"): \"title\" must give en, hr or both" },
        { R"({"version": 1, "types": [{"key": "y", "title": {"de": "Y"}, "sizes": []}]})",
            "f.json: type 1 (\"y\"): \"de\" is no field here (the fields are en, hr)" },
        { R"({"version": 1, "types": [{"key": "y", "title": "Y", "sizes": []}]})",
            "f.json: type 1 (\"y\"): \"title\" must be an object of texts by language (en, hr)" },
        { R"({"version": 1, "types": [{"key": "y", "title": {"en": "Y"}, "sizes": []}]})",
            "f.json: type 1 (\"y\"): \"sizes\" must be a list of at least one size" },
        { oneType(R"(, "max_velocity": 0)"),
            "f.json: type 1 (\"y\"): \"max_velocity\" must be a number above 0 m/s, not 0" },
        { oneType(R"(, "picture": "y.gif")"),
            "f.json: type 1 (\"y\"): \"picture\" must name a PNG or SVG file (.png, .svg), not \"y.gif\"" },
        { oneType(R"(, "picture": "nowhere.png")"),
            "f.json: type 1 (\"y\"): \"picture\" names no file: \"nowhere.png\"" },
        { oneSize(R"({"size": "DN40", "bore_mm": 41.5, "zeta": 0.1})"),
            "f.json: type 1 (\"y\"), size 1 (\"DN40\"): \"bore_mm\" must be a whole number of millimetres from 1 to "
            "2147483647, not 41.5" },
        { oneSize(R"({"size": "DN40", "bore_mm": 0, "zeta": 0.1})"),
            "f.json: type 1 (\"y\"), size 1 (\"DN40\"): \"bore_mm\" must be a whole number of millimetres from 1 to "
            "2147483647, not 0" },
        { oneSize(R"({"size": "DN40", "bore_mm": "41", "zeta": 0.1})"),
            "f.json: type 1 (\"y\"), size 1 (\"DN40\"): \"bore_mm\" must be a whole number of millimetres from 1 to "
            "2147483647, not \"41\"" },
        { oneSize(R"({"bore_mm": 41, "zeta": 0.1})"), "f.json: type 1 (\"y\"), size 1: \"size\" is missing" },
        { oneSize(R"({"size": "", "bore_mm": 41, "zeta": 0.1})"),
            "f.json: type 1 (\"y\"), size 1 (\"\"): \"size\" must be a text that is not empty" },
        { oneSize(size + ", " + size), "f.json: type 1 (\"y\"), size 2 (\"DN40\"): \"size\" names a size twice" },
        { oneSize(R"({"size": "DN40", "bore_mm": 41})"),
            "f.json: type 1 (\"y\"), size 1 (\"DN40\"): gives no loss: one of zeta, K or reference is needed" },
        { oneSize(R"({"size": "DN40", "bore_mm": 41, "zeta": 0.1, "K": 2})"),
            "f.json: type 1 (\"y\"), size 1 (\"DN40\"): gives its loss more than once: one of zeta, K or reference "
            "is needed" },
        { oneSize(R"({"size": "DN40", "bore_mm": 41, "zeta": -0.1})"),
            "f.json: type 1 (\"y\"), size 1 (\"DN40\"): \"zeta\" must be a number above 0, not -0.1" },
        { oneSize(R"({"size": "DN40", "bore_mm": 41, "K": "3"})"),
            "f.json: type 1 (\"y\"), size 1 (\"DN40\"): \"K\" must be a number above 0" },
        { oneSize(R"({"size": "DN40", "bore_mm": 41, "zeta": 1e-320})"),
            "f.json: type 1 (\"y\"), size 1 (\"DN40\"): \"zeta\" gives a loss coefficient beyond the range of a "
            "double" },
        { oneSize(R"({"size": "DN40", "bore_mm": 41, "reference": {"drop_mbar": 4}})"),
            "f.json: type 1 (\"y\"), size 1 (\"DN40\"): \"flow\" is missing" },
        { oneSize(R"({"size": "DN40", "bore_mm": 41, "reference": {"flow": 10, "drop_mbar": 4, "medium": "Helij"}})"),
            "f.json: type 1 (\"y\"), size 1 (\"DN40\"): \"medium\" must be one of Zrak, Zemni plin, Metan, Propan "
            "or Butan, not \"Helij\"" },
        { oneSize(R"({"size": "DN40", "bore_mm": 41, "reference": {"flow": 10, "drop_mbar": 4, "temperature": -300}})"),
            "f.json: type 1 (\"y\"), size 1 (\"DN40\"): \"temperature\" must be a number above -273.15 °C" },
        { oneSize(R"({"size": "DN40", "bore_mm": 41, "reference": {"flow": 10, "drop_mbar": 4, "bar": 2}})"),
            "f.json: type 1 (\"y\"), size 1 (\"DN40\"): \"bar\" is no field here (the fields are flow, drop_mbar, "
            "medium, pressure, temperature)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const FilterFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // A type named twice.
    const std::string type = R"({"key": "y", "title": {"en": "Y"}, "sizes": [)" + size + "]}";
    EXPECT_THROW(
        {
            try {
                parse(R"({"version": 1, "types": [)" + type + ", " + type + "]}");
            } catch (const FilterFileError& error) {
                EXPECT_STREQ(error.what(), "f.json: type 2 (\"y\"): \"key\" names a type twice");
                throw;
            }
        },
        FilterFileError);
}

TEST_F(FilterCatalogueTest, AFileThatCannotBeReadIsNamed)
{
    try {
        tervalo::readFilterCatalogue("/nonexistent/filters.json");
        ADD_FAILURE() << "read";
    } catch (const FilterFileError& error) {
        EXPECT_STREQ(error.what(), "/nonexistent/filters.json: cannot be read: No such file or directory");
    }
}

} // namespace
