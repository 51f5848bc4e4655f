#include "cli/help/help_footers.h"

#include "cli/help/table_lists.h"
#include "cli/texts.h"

namespace tervalo::cli {

namespace {

std::string valuesHeading()
{
    return std::string(textOf(&Texts::valuesHeading)) + "\n";
}

// The chart's and the report's: FILTER may be left out for every type.
std::string drawingFooter(std::string_view Texts::*rest)
{
    return valuesHeading()
        + valueEntry("FILTER", textOf(&Texts::drawingFilterValue, { filterNames(), everyFilterOf() }))
        + std::string(textOf(rest));
}

} // namespace

std::string pointFooter()
{
    return valuesHeading() + valueEntry("FILTER", textOf(&Texts::pointFilterValue, { filterNames(), filterIndices() }))
        + valueEntry("SIZE", textOf(&Texts::pointSizeValue, { sizeChoices() }))
        + valueEntry("MEDIUM", textOf(&Texts::pointMediumValue, { mediumNames() }))
        + std::string(textOf(&Texts::pointFooterRest));
}

std::string batchFooter()
{
    return std::string(textOf(&Texts::batchFooter));
}

std::string tableFooter()
{
    return textOf(&Texts::tableFooter, { everyFilterType() });
}

std::string maxFlowFooter()
{
    return textOf(&Texts::maxFlowFooter, { everyFilterType() });
}

std::string serviceFooter()
{
    return std::string(textOf(&Texts::serviceFooter));
}

std::string sizesFooter()
{
    return textOf(&Texts::sizesFooter, { everyFilterType() });
}

std::string chartFooter()
{
    return drawingFooter(&Texts::chartFooterRest);
}

std::string reportFooter()
{
    return drawingFooter(&Texts::reportFooterRest);
}

} // namespace tervalo::cli
