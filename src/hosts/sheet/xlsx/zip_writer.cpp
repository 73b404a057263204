#include "hosts/sheet/xlsx/zip_writer.h"

#include "common/errors.h"

#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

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

// One part's deflate stream, fed from the thread making the part and run on a thread of its own
// (or, where no thread can be had, by the feeder itself), its output kept in memory.
class ZipWriter::Part final {
public:
    Part(std::string name, int level) : m_name(std::move(name)) {
        // Raw deflate: the archive keeps its own CRC and sizes.
        if (deflateInit2(&m_z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw WriteError("out of memory");
    }
    ~Part() {
        {
            const std::lock_guard lock(m_mutex);
            m_abort = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        deflateEnd(&m_z);
    }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    const std::string& name() const noexcept { return m_name; }
    std::uint64_t& size() noexcept { return m_size; }

    void start() {
        try {
            m_thread = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            // No thread to be had: the feeder deflates as it feeds.
        }
    }

    void push(std::string_view bytes) {
        if (!m_thread.joinable()) {
            deflateSome(bytes, Z_NO_FLUSH);
            return;
        }
        std::unique_lock lock(m_mutex);
        // A few chunks ahead at most, so the part's uncompressed bytes are not held.
        m_cv.wait(lock, [&] { return m_queue.size() < kQueued || m_error; });
        if (m_error)
            return; // reported when the part is written
        m_queue.emplace_back(bytes);
        lock.unlock();
        m_cv.notify_all();
    }

    void close() {
        if (!m_thread.joinable()) {
            deflateSome({}, Z_FINISH);
            m_done = true;
            return;
        }
        {
            const std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_cv.notify_all();
    }

    bool done() {
        const std::lock_guard lock(m_mutex);
        return m_done;
    }

    // Once the part is whole: its CRC and deflated bytes, or what went wrong deflating it.
    void wait() {
        if (m_thread.joinable())
            m_thread.join();
        if (m_error)
            std::rethrow_exception(m_error);
    }
    std::uint32_t crc() const noexcept { return m_crc; }
    std::uint64_t compressedSize() const noexcept { return m_used; }
    // Calls f(data, size) for the deflated bytes in order, a block at a time.
    template <class F> void forEachBlock(F&& f) const {
        for (std::size_t i = 0; i < m_blocks.size(); ++i)
            f(m_blocks[i].get(), i + 1 < m_blocks.size() ? kBlock : m_lastUsed);
    }

private:
    static constexpr std::size_t kQueued = 16; // 1 MiB: the sheet being made may run ahead of its deflate

    void run() {
        std::exception_ptr error;
        try {
            for (;;) {
                std::string chunk;
                {
                    std::unique_lock lock(m_mutex);
                    m_cv.wait(lock, [&] { return !m_queue.empty() || m_closed || m_abort; });
                    if (m_abort)
                        break;
                    if (m_queue.empty()) {
                        lock.unlock();
                        deflateSome({}, Z_FINISH);
                        break;
                    }
                    chunk = std::move(m_queue.front());
                    m_queue.pop_front();
                }
                m_cv.notify_all();
                deflateSome(chunk, Z_NO_FLUSH);
            }
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_error = error;
            m_done = true;
        }
        m_cv.notify_all();
    }

    void deflateSome(std::string_view bytes, int flush) {
        // zlib takes at most 4 GiB a call; a part is refused before it grows that large.
        if (!bytes.empty())
            m_crc = static_cast<std::uint32_t>(
                crc32(m_crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        m_z.avail_in = static_cast<uInt>(bytes.size());
        for (;;) {
            if (m_lastUsed == kBlock) {
                m_blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(kBlock));
                m_lastUsed = 0;
            }
            m_z.next_out = m_blocks.back().get() + m_lastUsed;
            const std::size_t room = kBlock - m_lastUsed;
            m_z.avail_out = static_cast<uInt>(room);
            const int rc = deflate(&m_z, flush);
            m_lastUsed += room - m_z.avail_out;
            m_used += room - m_z.avail_out;
            if (rc == Z_STREAM_END)
                return;
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                throw WriteError("the compressor failed");
            if (flush == Z_NO_FLUSH && m_z.avail_in == 0 && m_z.avail_out != 0)
                return;
        }
    }

    // The deflated bytes held in blocks: no copy as they grow, no room past the last block.
    static constexpr std::size_t kBlock = 256 * 1024;

    std::string m_name;
    std::uint64_t m_size = 0; // counted by the feeder
    z_stream m_z{};
    std::uint32_t m_crc = 0;
    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
    std::size_t m_lastUsed = kBlock; // of the last block
    std::uint64_t m_used = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::string> m_queue;
    bool m_closed = false;
    bool m_abort = false;
    bool m_done = false;
    std::exception_ptr m_error;
};

ZipWriter::ZipWriter(int fd, int level, unsigned threads)
    : m_fd(fd), m_level(level),
      m_threads(threads ? threads : std::max(1u, std::thread::hardware_concurrency())), m_out(kOutBuffer) {}

// The parts still deflating are stopped and waited for.
ZipWriter::~ZipWriter() = default;

void ZipWriter::tooLarge(const std::string& what) {
    throw WriteError(what + " would pass 4 GiB, more than a workbook file can hold");
}

void ZipWriter::beginPart(std::string name) {
    writeFinishedParts(false);
    // As many parts deflating as there are threads to run them.
    while (!m_pending.empty() && m_pending.size() >= m_threads) {
        m_pending.front()->wait();
        writePart(*m_pending.front());
        m_pending.pop_front();
    }
    m_open = std::make_unique<Part>(std::move(name), m_level);
    m_open->start();
}

void ZipWriter::write(std::string_view bytes) {
    m_open->size() += bytes.size();
    if (m_open->size() > kZipLimit)
        tooLarge(m_open->name());
    m_open->push(bytes);
}

void ZipWriter::endPart() {
    m_open->close();
    m_pending.push_back(std::move(m_open));
    writeFinishedParts(false);
}

void ZipWriter::addPart(std::string name, std::string_view bytes) {
    writeFinishedParts(false);
    m_open = std::make_unique<Part>(std::move(name), m_level);
    write(bytes);
    endPart();
}

void ZipWriter::writeFinishedParts(bool wait) {
    while (!m_pending.empty() && (wait || m_pending.front()->done())) {
        m_pending.front()->wait();
        writePart(*m_pending.front());
        m_pending.pop_front();
    }
}

void ZipWriter::writePart(Part& part) {
    Entry e;
    e.name = part.name();
    e.offset = m_offset;
    e.crc = part.crc();
    e.size = part.size();
    e.compressedSize = part.compressedSize();
    if (e.compressedSize > kZipLimit ||
        m_offset + kLocalHeader + e.name.size() + e.compressedSize > kZipLimit)
        tooLarge(e.name);
    unsigned char header[kLocalHeader];
    unsigned char* p = header;
    put32(p, 0x04034b50);
    put16(p, kVersion);
    put16(p, 0); // flags
    put16(p, kDeflated);
    put16(p, 0); // time
    put16(p, kDosDate);
    put32(p, e.crc);
    put32(p, static_cast<std::uint32_t>(e.compressedSize));
    put32(p, static_cast<std::uint32_t>(e.size));
    put16(p, static_cast<std::uint16_t>(e.name.size()));
    put16(p, 0);
    appendBytes(header, sizeof header);
    appendBytes(reinterpret_cast<const unsigned char*>(e.name.data()), e.name.size());
    part.forEachBlock([this](const unsigned char* data, std::size_t size) { appendBytes(data, size); });
    m_entries.push_back(std::move(e));
}

void ZipWriter::finish() {
    writeFinishedParts(true);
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

} // namespace tw::sheet
