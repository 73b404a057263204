#include "hosts/sheet/xlsx/xml_parts.h"

#include <expat.h>
#include <zip.h>

#include <memory>

namespace tw::test {

std::vector<std::string> malformedXmlParts(const std::filesystem::path& xlsx) {
    int err = 0;
    zip_t* z = zip_open(xlsx.c_str(), ZIP_RDONLY, &err);
    if (!z)
        return {xlsx.string() + ": not a readable zip"};
    std::vector<std::string> out;
    const auto entries = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const std::string name = zip_get_name(z, index, 0);
        if (!name.ends_with(".xml") && !name.ends_with(".rels"))
            continue;
        zip_stat_t st;
        zip_file_t* f = zip_fopen_index(z, index, 0);
        if (zip_stat_index(z, index, 0, &st) != 0 || !f) {
            out.push_back(name + ": cannot be read");
            continue;
        }
        std::string bytes(static_cast<std::size_t>(st.size), '\0');
        const zip_int64_t n = zip_fread(f, bytes.data(), bytes.size());
        zip_fclose(f);
        if (n != static_cast<zip_int64_t>(bytes.size())) {
            out.push_back(name + ": cannot be read");
            continue;
        }
        // expat checks what XML 1.0 allows, characters included; pugixml would not.
        const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                             XML_ParserFree);
        if (XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_ERROR)
            out.push_back(name + ": " + XML_ErrorString(XML_GetErrorCode(parser.get())) + " at line " +
                          std::to_string(XML_GetCurrentLineNumber(parser.get())));
    }
    zip_close(z);
    return out;
}

std::string xmlPart(const std::filesystem::path& xlsx, const std::string& name) {
    int err = 0;
    zip_t* z = zip_open(xlsx.c_str(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    std::string bytes;
    zip_stat_t st;
    if (zip_stat(z, name.c_str(), 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, name.c_str(), 0)) {
            bytes.resize(static_cast<std::size_t>(st.size));
            if (zip_fread(f, bytes.data(), bytes.size()) != static_cast<zip_int64_t>(bytes.size()))
                bytes.clear();
            zip_fclose(f);
        }
    }
    zip_close(z);
    return bytes;
}

} // namespace tw::test
