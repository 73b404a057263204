#pragma once
// Every XML part of a saved workbook must parse: Excel repairs a file whose part does not, and
// LibreOffice drops every text after the fault.

#include <filesystem>
#include <string>
#include <vector>

namespace tw::test {

// "part: why" for each .xml or .rels part of the archive that is not well-formed XML; one entry
// naming the file when it is not a readable zip.
std::vector<std::string> malformedXmlParts(const std::filesystem::path& xlsx);

// One part's bytes; empty when the archive has no such part.
std::string xmlPart(const std::filesystem::path& xlsx, const std::string& name);

} // namespace tw::test
