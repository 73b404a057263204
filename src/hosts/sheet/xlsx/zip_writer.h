#pragma once
// A zip archive written front to back into an open file: each part deflated as it streams in,
// its local header filled in once the part is whole, then the central directory. No zip64: a
// part or archive past 4 GiB is refused. Every failure is a WriteError with the cause ("No
// space left on device") or what is too large; the caller names the file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace tw::sheet {

class ZipWriter final {
public:
    // What went into the archive for one part, as its directory records it.
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;
    };
    // Writes to fd, which it neither owns nor closes; level is zlib's (1 fastest).
    ZipWriter(int fd, int level);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void beginPart(std::string name);
    void write(std::string_view bytes);
    void endPart();
    // A whole part at once.
    void addPart(std::string name, std::string_view bytes);
    // The central directory; the archive is then complete.
    void finish();

    const std::vector<Entry>& entries() const noexcept { return m_entries; }

private:
    void deflateChunk(std::string_view bytes, int flush);
    void flushOut();
    void writeAt(std::uint64_t offset, const unsigned char* data, std::size_t size);
    void appendBytes(const unsigned char* data, std::size_t size);
    [[noreturn]] static void tooLarge(const std::string& what);

    int m_fd;
    z_stream m_z{};
    bool m_inPart = false;
    std::uint64_t m_offset = 0; // of the next byte appended, in the archive
    std::vector<unsigned char> m_out;
    std::size_t m_outUsed = 0;
    std::vector<Entry> m_entries;
};

} // namespace tw::sheet
