#include "hosts/sheet/xlsx/read_package.h"

#include "common/errors.h"
#include "hosts/sheet/xlsx/read_xml.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <vector>

namespace tw::sheet::xlsx_read {
namespace {

std::string folderOf(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// A relationship target as a part name: relative to the source's folder, ".." resolved.
std::string resolve(const std::string& folder, const std::string& target) {
    const std::string joined = target.starts_with('/') ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= joined.size()) {
        const auto slash = std::min(joined.find('/', start), joined.size());
        const std::string seg = joined.substr(start, slash - start);
        if (seg == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segments.push_back(seg);
        }
        start = slash + 1;
    }
    std::string out;
    for (const auto& s : segments) {
        if (!out.empty())
            out += '/';
        out += s;
    }
    return out;
}

} // namespace

std::string withCommas(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string s;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            s += ',';
        s += digits[i];
    }
    return s;
}

Package::Package(std::filesystem::path file) : m_file(std::move(file)) {
    open();
}

void Package::Discard::operator()(zip* archive) const noexcept {
    zip_discard(archive);
}

void Package::failFile(const std::string& why) const {
    throw Error(m_file.string() + ": " + why);
}

void Package::fail(const std::string& part, const std::string& why) const {
    throw Error(m_file.string() + ": " + part + ": " + why);
}

std::size_t Package::number(const std::string& part, pugi::xml_attribute a, std::size_t fallback) const {
    if (!a)
        return fallback;
    const std::string_view s = a.value();
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size())
        fail(part, std::string("attribute ") + a.name() + "=\"" + std::string(s) + "\" is not a count");
    return n;
}

void Package::open() {
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec))
        failFile("cannot open: no such file");
    if (!std::filesystem::is_regular_file(m_file, ec))
        failFile("cannot open: not a file");
    if (std::filesystem::file_size(m_file, ec) == 0)
        failFile("not an xlsx file: the file is empty");
    int code = 0;
    m_zip.reset(zip_open(m_file.c_str(), ZIP_RDONLY, &code));
    if (m_zip) {
        refuseDuplicates();
        return;
    }
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    const std::string why = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    if (code == ZIP_ER_NOZIP)
        failFile("not an xlsx file: it is not a zip archive");
    if (code == ZIP_ER_INCONS)
        failFile("not an xlsx file: the zip archive is damaged (" + why + ")");
    failFile("cannot open: " + why);
}

void Package::refuseDuplicates() const {
    // Part names are compared as the format compares them, ASCII letters in either case.
    std::unordered_map<std::string, std::string> seen;
    const zip_int64_t entries = zip_get_num_entries(m_zip.get(), 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(m_zip.get(), static_cast<zip_uint64_t>(i), 0);
        if (!name)
            continue;
        std::string folded = name;
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        const auto [it, added] = seen.try_emplace(std::move(folded), name);
        if (!added)
            fail(name, "is in the archive twice" +
                           (it->second == name ? std::string() : ", also as \"" + it->second + "\"") +
                           ", which an xlsx never is");
    }
}

void PartStream::Close::operator()(zip_file* file) const noexcept {
    zip_fclose(file);
}

PartStream::PartStream(Package& package, std::string name, zip_file* file, std::size_t stated,
                       std::size_t bound, std::size_t block)
    : m_package(&package), m_name(std::move(name)), m_file(file),
      m_block(new char[std::max<std::size_t>(block, 1)]), m_blockSize(std::max<std::size_t>(block, 1)),
      m_stated(stated), m_bound(bound) {}

std::string_view PartStream::next() {
    const zip_int64_t n = zip_fread(m_file.get(), m_block.get(), m_blockSize);
    if (n < 0)
        m_package->fail(m_name, std::string("is damaged: ") + zip_file_strerror(m_file.get()));
    const auto got = static_cast<std::size_t>(n);
    m_size += got;
    m_package->m_total += got;
    if (m_size > m_bound || m_package->m_total > kMaxTotal)
        throw PartTooLarge(m_package->file().string() + ": " + m_name + ": " +
                           (m_size > m_bound
                                ? "is larger than " + std::to_string(m_bound >> 20) + " MiB uncompressed"
                                : "the parts together exceed 4 GiB uncompressed"));
    return {m_block.get(), got};
}

std::optional<PartStream> Package::stream(const std::string& name, std::size_t bound, std::size_t block) {
    const zip_int64_t index = zip_name_locate(m_zip.get(), name.c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        return std::nullopt;
    const auto idx = static_cast<zip_uint64_t>(index);
    zip_file_t* zf = zip_fopen_index(m_zip.get(), idx, 0);
    if (!zf)
        fail(name, std::string("cannot be read: ") + zip_strerror(m_zip.get()));
    std::size_t stated = 0;
    zip_stat_t st;
    if (zip_stat_index(m_zip.get(), idx, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
        stated = static_cast<std::size_t>(std::min<zip_uint64_t>(st.size, bound));
    return PartStream(*this, name, zf, stated, bound, block);
}

std::optional<std::string> Package::readPart(const std::string& name) {
    auto part = stream(name);
    if (!part)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(part->statedSize());
    for (std::string_view block = part->next(); !block.empty(); block = part->next())
        bytes.append(block);
    return bytes;
}

bool Package::load(const std::string& name, XmlPart& part) {
    auto bytes = readPart(name);
    if (!bytes)
        return false;
    part.name = name;
    part.bytes = std::move(*bytes);
    const std::string_view b(part.bytes);
    // No part of an xlsx has a DOCTYPE; refusing it means no entity is ever expanded.
    if (b.find("<!DOCTYPE") != std::string_view::npos || b.find("<!ENTITY") != std::string_view::npos)
        fail(name, "has a DOCTYPE or entity declaration, which an xlsx never has");
    if (static_cast<std::size_t>(std::count(b.begin(), b.end(), '<')) > kMaxElements)
        fail(name, "has more than " + withCommas(kMaxElements) + " XML elements");
    const pugi::xml_parse_result res =
        part.doc.load_buffer_inplace(part.bytes.data(), part.bytes.size(), kParseOptions);
    if (!res)
        fail(name,
             std::string("malformed XML at byte ") + std::to_string(res.offset) + ": " + res.description());
    // The same for a part in UTF-16, which the byte search above cannot see.
    for (pugi::xml_node n = part.doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            fail(name, "has a DOCTYPE or entity declaration, which an xlsx never has");
    return true;
}

Relationships Package::relationships(const std::string& source) {
    const auto folder = folderOf(source);
    const std::string relsPart = folder + "_rels/" + source.substr(folder.size()) + ".rels";
    Relationships rels;
    XmlPart part;
    if (!load(relsPart, part))
        return rels;
    eachChild(part.doc.document_element(), "Relationship", [&](pugi::xml_node r) {
        if (std::string_view(r.attribute("TargetMode").value()) == "External")
            return;
        rels[r.attribute("Id").value()] = {r.attribute("Type").value(),
                                           resolve(folder, r.attribute("Target").value())};
    });
    return rels;
}

std::string Package::officeDocument() {
    return partOfType(relationships(""), "/officeDocument", "xl/workbook.xml");
}

std::string partOfType(const Relationships& rels, std::string_view type, const char* fallback) {
    for (const auto& [id, r] : rels)
        if (r.type.ends_with(type))
            return r.target;
    return fallback;
}

} // namespace tw::sheet::xlsx_read
