#include "common/text_writer.h"

#include "common/file_replace.h"
#include "common/utf8.h"

namespace tw {

TextWriter::TextWriter(Encoding encoding, std::string encodingName, bool bom)
    : m_encoding(encoding), m_name(std::move(encodingName)), m_bom(bom),
      m_whole(encodedWhole(encoding, m_name)) {
    if (m_bom && !m_whole)
        m_out.append("\xEF\xBB\xBF");
}

void TextWriter::reserve(std::size_t bytes) {
    m_out.reserve(bytes);
}

void TextWriter::keep(std::string_view raw, std::string_view text, std::string_view end) {
    if (m_whole)
        m_out.append(text);
    else
        m_out.append(raw);
    m_out.append(end);
}

void TextWriter::add(std::string_view text, std::string_view end) {
    // ASCII is the same bytes in GB18030; a named encoding may not keep it (ISO-2022-JP).
    if (m_whole || m_encoding == Encoding::Utf8 || (m_encoding == Encoding::Gb18030 && isAscii(text)))
        m_out.append(text);
    else
        m_out.append(encodeText(text, m_encoding, m_name));
    m_out.append(end);
}

void TextWriter::replace(const std::filesystem::path& target) {
    if (!m_whole) {
        replaceFile(target, m_out);
        return;
    }
    std::string bytes;
    if (m_bom) // the byte-order mark in the file's byte order
        bytes.append(encodeText("\xEF\xBB\xBF", m_encoding, m_name));
    bytes.append(encodeText(m_out, m_encoding, m_name));
    std::string().swap(m_out);
    replaceFile(target, bytes);
}

} // namespace tw
