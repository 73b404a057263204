#include "hosts/sheet/xlsx/zip_writer.h"

#include "common/errors.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace tw::sheet {
namespace {

constexpr std::size_t kOutBuffer = 256 * 1024;
constexpr std::uint64_t kZipLimit = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint16_t kVersion = 20; // deflate, no zip64
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kDosDate = 0x21; // 1980-01-01, as the workbook engine stamped its parts
constexpr std::size_t kLocalHeader = 30;

void put16(unsigned char*& p, std::uint16_t v) {
    *p++ = static_cast<unsigned char>(v & 0xFF);
    *p++ = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char*& p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        *p++ = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

} // namespace

ZipWriter::ZipWriter(int fd, int level) : m_fd(fd), m_out(kOutBuffer) {
    // Raw deflate: the archive keeps its own CRC and sizes.
    if (deflateInit2(&m_z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw WriteError("out of memory");
}

ZipWriter::~ZipWriter() {
    deflateEnd(&m_z);
}

void ZipWriter::tooLarge(const std::string& what) {
    throw WriteError(what + " would pass 4 GiB, more than a workbook file can hold");
}

void ZipWriter::beginPart(std::string name) {
    Entry e;
    e.name = std::move(name);
    e.offset = m_offset;
    // The header's CRC and sizes are filled in by endPart.
    unsigned char header[kLocalHeader];
    unsigned char* p = header;
    put32(p, 0x04034b50);
    put16(p, kVersion);
    put16(p, 0); // flags
    put16(p, kDeflated);
    put16(p, 0); // time
    put16(p, kDosDate);
    put32(p, 0);
    put32(p, 0);
    put32(p, 0);
    put16(p, static_cast<std::uint16_t>(e.name.size()));
    put16(p, 0);
    appendBytes(header, sizeof header);
    appendBytes(reinterpret_cast<const unsigned char*>(e.name.data()), e.name.size());
    m_entries.push_back(std::move(e));
    deflateReset(&m_z);
    m_inPart = true;
}

void ZipWriter::write(std::string_view bytes) {
    Entry& e = m_entries.back();
    e.size += bytes.size();
    if (e.size > kZipLimit)
        tooLarge(e.name);
    // zlib takes at most 4 GiB a call; the parts come in far smaller pieces.
    e.crc = static_cast<std::uint32_t>(
        crc32(e.crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    deflateChunk(bytes, Z_NO_FLUSH);
}

void ZipWriter::deflateChunk(std::string_view bytes, int flush) {
    m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    m_z.avail_in = static_cast<uInt>(bytes.size());
    for (;;) {
        if (m_outUsed == m_out.size())
            flushOut();
        m_z.next_out = m_out.data() + m_outUsed;
        m_z.avail_out = static_cast<uInt>(m_out.size() - m_outUsed);
        const int rc = deflate(&m_z, flush);
        const std::size_t produced = m_out.size() - m_outUsed - m_z.avail_out;
        m_outUsed += produced;
        m_offset += produced;
        m_entries.back().compressedSize += produced;
        if (rc == Z_STREAM_END)
            return;
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            throw WriteError("the compressor failed");
        if (flush == Z_NO_FLUSH && m_z.avail_in == 0 && m_z.avail_out != 0)
            return;
    }
}

void ZipWriter::endPart() {
    deflateChunk({}, Z_FINISH);
    m_inPart = false;
    const Entry& e = m_entries.back();
    if (e.compressedSize > kZipLimit || m_offset > kZipLimit)
        tooLarge(e.name);
    unsigned char fields[12];
    unsigned char* p = fields;
    put32(p, e.crc);
    put32(p, static_cast<std::uint32_t>(e.compressedSize));
    put32(p, static_cast<std::uint32_t>(e.size));
    writeAt(e.offset + 14, fields, sizeof fields);
}

void ZipWriter::addPart(std::string name, std::string_view bytes) {
    beginPart(std::move(name));
    write(bytes);
    endPart();
}

void ZipWriter::finish() {
    const std::uint64_t start = m_offset;
    for (const Entry& e : m_entries) {
        unsigned char header[46];
        unsigned char* p = header;
        put32(p, 0x02014b50);
        put16(p, kVersion); // made by
        put16(p, kVersion); // needed
        put16(p, 0);
        put16(p, kDeflated);
        put16(p, 0);
        put16(p, kDosDate);
        put32(p, e.crc);
        put32(p, static_cast<std::uint32_t>(e.compressedSize));
        put32(p, static_cast<std::uint32_t>(e.size));
        put16(p, static_cast<std::uint16_t>(e.name.size()));
        put16(p, 0); // extra
        put16(p, 0); // comment
        put16(p, 0); // disk
        put16(p, 0); // internal attributes
        put32(p, 0); // external attributes
        put32(p, static_cast<std::uint32_t>(e.offset));
        appendBytes(header, sizeof header);
        appendBytes(reinterpret_cast<const unsigned char*>(e.name.data()), e.name.size());
    }
    const std::uint64_t size = m_offset - start;
    if (m_offset > kZipLimit)
        tooLarge("the workbook");
    unsigned char end[22];
    unsigned char* p = end;
    put32(p, 0x06054b50);
    put16(p, 0);
    put16(p, 0);
    put16(p, static_cast<std::uint16_t>(m_entries.size()));
    put16(p, static_cast<std::uint16_t>(m_entries.size()));
    put32(p, static_cast<std::uint32_t>(size));
    put32(p, static_cast<std::uint32_t>(start));
    put16(p, 0);
    appendBytes(end, sizeof end);
    flushOut();
}

void ZipWriter::appendBytes(const unsigned char* data, std::size_t size) {
    while (size > 0) {
        if (m_outUsed == m_out.size())
            flushOut();
        const std::size_t n = std::min(size, m_out.size() - m_outUsed);
        std::memcpy(m_out.data() + m_outUsed, data, n);
        m_outUsed += n;
        m_offset += n;
        data += n;
        size -= n;
    }
}

void ZipWriter::flushOut() {
    const unsigned char* p = m_out.data();
    std::size_t left = m_outUsed;
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw WriteError(std::strerror(n < 0 ? errno : ENOSPC));
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    m_outUsed = 0;
}

void ZipWriter::writeAt(std::uint64_t offset, const unsigned char* data, std::size_t size) {
    // What is still in the buffer is patched there; what went out already, in the file.
    const std::uint64_t buffered = m_offset - m_outUsed;
    while (size > 0 && offset < buffered) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, buffered - offset));
        const ssize_t n = ::pwrite(m_fd, data, want, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw WriteError(std::strerror(n < 0 ? errno : ENOSPC));
        data += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    if (size > 0)
        std::memcpy(m_out.data() + (offset - buffered), data, size);
}

} // namespace tw::sheet
