#pragma once

// The footers of the help of each subcommand: the catalogue's texts
// (cli/texts.h) with the tables' lists (cli/table_lists.h) filled in.

#include <string>

namespace tervalo::cli {

std::string pointFooter();
std::string batchFooter();
std::string tableFooter();
std::string maxFlowFooter();
std::string serviceFooter();
std::string sizesFooter();
std::string chartFooter();
std::string reportFooter();

} // namespace tervalo::cli
