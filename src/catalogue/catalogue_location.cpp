#include "catalogue/catalogue_location.h"

#include "common/errors.h"

#include <cstdlib>

namespace tw::catalogue {

std::filesystem::path defaultCatalogueFile() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        throw Error("no parts catalogue given, and neither XDG_DATA_HOME nor HOME says where the user's is: "
                    "give --catalogue FILE");
    return base / "tallowin" / "parts.sqlite";
}

std::string catalogueLocation(const std::string& given) {
    return given.empty() ? defaultCatalogueFile().string() : given;
}

} // namespace tw::catalogue
