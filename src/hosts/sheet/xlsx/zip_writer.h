#pragma once
// A zip archive written front to back into an open file. Each part streamed in is deflated on a
// thread of its own (as many at once as there are cores) into memory while the next part is
// being made; the parts go into the file in the order they were begun, each with its local
// header whole, then the central directory. Only compressed bytes are held. No zip64: a part or
// archive past 4 GiB is refused. Every failure is a WriteError with the cause ("No space left on
// device") or what is too large; the caller names the file.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // Writes to fd, which it neither owns nor closes; level is zlib's (1 fastest); threads, how
    // many parts may be deflating at once (0: one per core).
    ZipWriter(int fd, int level, unsigned threads = 0);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void beginPart(std::string name);
    void write(std::string_view bytes);
    void endPart();
    // A whole part at once, deflated here.
    void addPart(std::string name, std::string_view bytes);
    // The central directory; the archive is then complete.
    void finish();

    const std::vector<Entry>& entries() const noexcept { return m_entries; }

    class Part;

private:
    void writeFinishedParts(bool wait);
    void writePart(Part& part);
    void flushOut();
    void appendBytes(const unsigned char* data, std::size_t size);
    [[noreturn]] static void tooLarge(const std::string& what);

    int m_fd;
    int m_level;
    unsigned m_threads;
    std::unique_ptr<Part> m_open;                // the part being streamed in
    std::deque<std::unique_ptr<Part>> m_pending; // deflating or deflated, not yet in the file
    std::uint64_t m_offset = 0;                  // of the next byte appended, in the archive
    std::vector<unsigned char> m_out;
    std::size_t m_outUsed = 0;
    std::vector<Entry> m_entries;
};

} // namespace tw::sheet
