#pragma once
// A catalogue as a file: a CSV or a sheet of an .xlsx, one part a row under a row of headings,
// the headings naming the fields (or, through --map, the fields they stand for); and the
// catalogue written back as such a file.

#include "catalogue/part.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tw::catalogue {

struct CatalogueFile {
    std::filesystem::path path;
    std::string map;      // "P/N=Part Number,Mfr=Manufacturer": the file's heading, then the field
    std::string sheet;    // the .xlsx sheet; empty: the first
    std::string encoding; // a CSV's, as iconv names it; empty: UTF-8, else GB18030
};

// The parts of the file, each cell without its surrounding blanks, the headings no field names
// kept as free attributes. Error naming the file and the line (row) for a bad row, a repeated
// part number (both lines), a heading --map names that the file lacks, two columns of one field,
// no column of part numbers: nothing is taken from a file that has any of these.
std::vector<Part> readCatalogueFile(const CatalogueFile& file);

// The parts as a CSV (UTF-8, CR LF, RFC 4180) or, for a name ending in ".xlsx", a sheet "Parts";
// the fields' headings, then each free attribute's name. What readCatalogueFile reads back the same.
void writeCatalogueFile(const std::filesystem::path& path, const std::vector<Part>& parts);

} // namespace tw::catalogue
