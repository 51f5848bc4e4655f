// Writes what the build makes from the core's tables:
//
//     tervalo_table_texts pictures FILE   the filter pictures' names, one a line
//
// A file that already holds the text is left alone, so that what is made from
// it is made again only when the tables change.

#include "core/calculator.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

namespace {

bool writeIfChanged(const char* path, const std::string& text)
{
    {
        std::ifstream in(path, std::ios::binary);
        if (in && std::string(std::istreambuf_iterator<char>(in), {}) == text)
            return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

std::string pictureNames()
{
    std::string out;
    for (const tervalo::FilterRow& filter : tervalo::FilterTable)
        out.append(filter.picture.name).append("\n");
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (argc == 3 && what == "pictures") {
        if (writeIfChanged(argv[2], pictureNames()))
            return 0;
        std::cerr << "tervalo_table_texts: cannot write " << argv[2] << '\n';
        return 1;
    }
    std::cerr << "usage: tervalo_table_texts pictures FILE\n";
    return 64;
}
