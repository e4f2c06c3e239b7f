// Two ways of hashing the parts of a split and the whole source while the parts are copied,
// timed on one source:
//   buffer   the copy goes through 128 KiB buffers with read and write; each buffer, once
//            written, is hashed by two threads (one for the part, one for the whole
//            source) before the copy may fill it again;
//   reread   the kernel copies (copy_file_range); beside it one thread hashes the whole
//            source and two threads hash each part's stretch of the source, read again
//            from the page cache.
//   plain    the kernel copy alone, for reference.
//
//   hash-beside-copy SOURCE FOLDER PART_BYTES MODE
// writes FOLDER/part.NNN and prints "MODE SECONDS" and the digest of the whole source.
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Ends the whole process with status 2, from whichever thread calls it, so callers need no error
// path.
[[noreturn]] void Fail(const char* what) {
    std::perror(what);
    std::exit(2);
}

// Keeps a running SHA-256 in an OpenSSL context that the object owns. Copying is deleted because
// two owners would free the same context.
class Hash {
public:
    Hash() : m_ctx(EVP_MD_CTX_new()) {
        if (m_ctx == nullptr || EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr) != 1)
            Fail("EVP_DigestInit_ex");
    }
    ~Hash() { EVP_MD_CTX_free(m_ctx); }
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;
    void Update(const void* data, std::size_t n) {
        if (EVP_DigestUpdate(m_ctx, data, n) != 1) Fail("EVP_DigestUpdate");
    }
    // Finishes the digest and starts the context again, so one object can hash part after part;
    // the part thread in Buffered relies on this.
    std::string Hex() {
        unsigned char digest[32];
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(m_ctx, digest, &size) != 1) Fail("EVP_DigestFinal_ex");
        EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr);
        std::string hex;
        // Two hex digits and the terminating null.
        char two[3];
        for (unsigned i = 0; i < size; ++i) {
            std::snprintf(two, sizeof two, "%02x", digest[i]);
            hex += two;
        }
        return hex;
    }

private:
    EVP_MD_CTX* m_ctx;
};

// Numbers are padded to three digits: part 7 becomes "/part.007", while part 1000 simply takes
// four.
std::string PartPath(const std::string& folder, std::size_t part) {
    char name[32];
    std::snprintf(name, sizeof name, "/part.%03zu", part);
    return folder + name;
}

// O_TRUNC empties a file left by an earlier run, so a shorter part keeps no old tail. The caller
// closes the descriptor.
int CreatePart(const std::string& folder, std::size_t part) {
    const int fd = ::open(PartPath(folder, part).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) Fail("open part");
    return fd;
}

// write may take fewer bytes than asked, so the loop goes on with the remainder until all are out.
void WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w <= 0) Fail("write");
        data += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Hashes `length` bytes of `path` from `offset`.
std::string HashStretch(const std::string& path, std::uint64_t offset, std::uint64_t length) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) Fail("open source");
    std::vector<char> buffer(std::size_t{1} << 20);
    Hash hash;
    while (length > 0) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size()));
        // A short read only moves the offset forward and shrinks the length. Reaching the end of
        // the file before `length` bytes ends the program.
        const ssize_t n = ::pread(fd, buffer.data(), want, static_cast<off_t>(offset));
        if (n <= 0) Fail("pread");
        hash.Update(buffer.data(), static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    return hash.Hex();
}

// Parts are cut by offset: 10 bytes in parts of 4 give 4, 4 and 2, and the loop ends because part
// 3 would start at 12. An empty source creates no part.
void KernelCopy(int in, const std::string& folder, std::uint64_t size, std::uint64_t partBytes) {
    for (std::size_t part = 0; part * partBytes < size; ++part) {
        const int out = CreatePart(folder, part);
        std::uint64_t left = std::min(partBytes, size - part * partBytes);
        while (left > 0) {
            // With null offsets the call uses and advances both descriptors' own positions, so
            // each part begins in `in` where the last one ended. It may copy less than asked,
            // hence the loop.
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr,
                                                std::min<std::uint64_t>(left, 16u << 20), 0);
            if (n <= 0) Fail("copy_file_range");
            left -= static_cast<std::uint64_t>(n);
        }
        ::close(out);
    }
}

// The copy runs on the calling thread while three others hash. They open the source by path in
// HashStretch, so their reads never move the position of `in` that KernelCopy depends on.
std::string Reread(const std::string& source, int in, const std::string& folder, std::uint64_t size,
                   std::uint64_t partBytes) {
    std::string whole;
    std::thread wholeThread([&] { whole = HashStretch(source, 0, size); });
    // Rounds up so that a short last part counts: 10 bytes in parts of 4 give 13 / 4 = 3.
    const std::size_t parts = static_cast<std::size_t>((size + partBytes - 1) / partBytes);
    std::vector<std::string> partHashes(parts);
    // Hands each part number to exactly one thread. The threads then write different elements of a
    // vector that is already at full size, so the results need no lock.
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> partThreads;
    for (int t = 0; t < 2; ++t) {
        partThreads.emplace_back([&] {
            for (std::size_t p; (p = next++) < parts;)
                partHashes[p] =
                    HashStretch(source, p * partBytes, std::min(partBytes, size - p * partBytes));
        });
    }
    KernelCopy(in, folder, size, partBytes);
    for (std::thread& t : partThreads) t.join();
    // `whole` is written by this thread and may be read only after the join.
    wholeThread.join();
    return whole;
}

// A ring of buffers between the copy and the two hashing threads.
struct Ring {
    static constexpr std::size_t kSlots = 16;
    static constexpr std::size_t kSize = std::size_t{128} << 10;
    struct Slot {
        std::array<char, kSize> bytes;
        std::size_t size = 0;
        bool partEnd = false;
    };
    // Held in a vector so that the 2 MiB of slots (16 of 128 KiB) live on the heap, not on the
    // stack.
    std::vector<Slot> slots = std::vector<Slot>(kSlots);
    // Guards the counts and `finished`. The slots' contents are not under it: a slot belongs to
    // the copy until `produced` passes it, then to the hash threads until both have counted it.
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t produced = 0;               // slots filled so far
    std::array<std::size_t, 2> consumed{};  // slots each hash thread is done with
    bool finished = false;
};

// The calling thread reads, writes and publishes slots; both consumers hash every slot, in order.
// Slot numbers only grow, and the remainder by kSlots picks the buffer.
std::string Buffered(int in, const std::string& folder, std::uint64_t size,
                     std::uint64_t partBytes) {
    Ring ring;
    std::string whole;
    // Consumer 0 hashes the whole source as one stream; consumer 1 starts a new digest after each
    // part.
    const auto consumer = [&](std::size_t who) {
        Hash hash;
        for (std::size_t at = 0;; ++at) {
            {
                std::unique_lock lock(ring.mutex);
                ring.changed.wait(lock, [&] { return ring.produced > at || ring.finished; });
                // `finished` alone does not end the thread: slots still waiting are hashed first,
                // and it leaves only once it has caught up.
                if (ring.produced <= at) break;
            }
            // Used without the lock, since the copy cannot refill this slot before `consumed[who]`
            // passes `at`.
            Ring::Slot& slot = ring.slots[at % Ring::kSlots];
            hash.Update(slot.bytes.data(), slot.size);
            // Called to finish this part and reset the hash; the digest itself is not kept.
            if (who == 1 && slot.partEnd) (void)hash.Hex();
            {
                const std::lock_guard lock(ring.mutex);
                ring.consumed[who] = at + 1;
            }
            ring.changed.notify_all();
        }
        if (who == 0) whole = hash.Hex();
    };
    std::thread wholeThread(consumer, 0);
    std::thread partThread(consumer, 1);
    for (std::size_t part = 0; part * partBytes < size; ++part) {
        const int out = CreatePart(folder, part);
        std::uint64_t left = std::min(partBytes, size - part * partBytes);
        while (left > 0) {
            std::size_t at;
            {
                std::unique_lock lock(ring.mutex);
                // The slower consumer decides. With 16 produced and 3 and 0 consumed, 16 - 0 is
                // not below 16, so the copy waits; once the 0 becomes 1, number 16 may reuse slot
                // 0.
                ring.changed.wait(lock, [&] {
                    return ring.produced - std::min(ring.consumed[0], ring.consumed[1]) <
                           Ring::kSlots;
                });
                // Stays valid after unlocking because only this thread changes `produced`.
                at = ring.produced;
            }
            Ring::Slot& slot = ring.slots[at % Ring::kSlots];
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(left, Ring::kSize));
            const ssize_t n = ::read(in, slot.bytes.data(), want);
            if (n <= 0) Fail("read");
            WriteAll(out, slot.bytes.data(), static_cast<std::size_t>(n));
            left -= static_cast<std::uint64_t>(n);
            // A read may return less than a full slot, so the consumers need the actual size.
            slot.size = static_cast<std::size_t>(n);
            slot.partEnd = left == 0;
            {
                const std::lock_guard lock(ring.mutex);
                // Publishes the slot, so its bytes, size and part mark must all be set before
                // this.
                ++ring.produced;
            }
            ring.changed.notify_all();
        }
        ::close(out);
    }
    {
        // Set under the mutex so that a consumer cannot test the condition, miss the change and
        // then sleep through the notification.
        const std::lock_guard lock(ring.mutex);
        ring.finished = true;
    }
    ring.changed.notify_all();
    // Both joins must come before the return: the threads use `ring` and `whole` by reference.
    wholeThread.join();
    partThread.join();
    return whole;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: hash-beside-copy SOURCE FOLDER PART_BYTES buffer|reread|plain\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::string folder = argv[2];
    const std::uint64_t partBytes = std::strtoull(argv[3], nullptr, 10);
    const std::string mode = argv[4];
    const int in = ::open(source.c_str(), O_RDONLY);
    if (in < 0) Fail("open source");
    struct stat st {};
    if (::fstat(in, &st) != 0) Fail("fstat");
    const auto size = static_cast<std::uint64_t>(st.st_size);

    // Opening and examining the source stay outside the timing; creating the parts and joining the
    // hash threads fall inside it.
    const auto start = std::chrono::steady_clock::now();
    // Printed as it is in plain mode, which computes no digest.
    std::string digest = "-";
    if (mode == "buffer") {
        digest = Buffered(in, folder, size, partBytes);
    } else if (mode == "reread") {
        digest = Reread(source, in, folder, size, partBytes);
    } else if (mode == "plain") {
        KernelCopy(in, folder, size, partBytes);
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%s %.4f %s\n", mode.c_str(), took.count(), digest.c_str());
    return 0;
}
