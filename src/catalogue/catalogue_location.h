#pragma once
// Where the catalogue is when the call names none: one file a user, in the desktop's data folder.

#include <filesystem>
#include <string>

namespace tw::catalogue {

// $XDG_DATA_HOME/tallowin/parts.sqlite, or ~/.local/share/tallowin/parts.sqlite where that is not
// set (or not absolute, which the desktop's rules ignore). Error when neither it nor HOME is set.
std::filesystem::path defaultCatalogueFile();

// The catalogue a call means: the given file or address, else the default file.
std::string catalogueLocation(const std::string& given);

} // namespace tw::catalogue
