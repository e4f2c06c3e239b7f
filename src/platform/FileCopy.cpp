#include "platform/FileCopy.h"

#include <algorithm>
#include <optional>

#include "platform/FileException.h"
#include "platform/KernelCopy.h"

namespace tessaron {

namespace {

// Counts a copy's bytes and tells the observer at the end of every step.
class Steps {
public:
    Steps(std::uint64_t count, CopyObserver* observer) : m_count(count), m_observer(observer) {}

    std::uint64_t done() const { return m_done; }
    std::uint64_t left() const { return m_count - m_done; }
    // The most that the next call may move without passing the end of the step.
    std::uint64_t nextAtMost() const { return std::min(left(), kCopyStep - m_done % kCopyStep); }
    // Counts `n` bytes; false when the observer asked to stop.
    bool Add(std::uint64_t n) {
        m_done += n;
        if (m_observer == nullptr || (m_done % kCopyStep != 0 && m_done != m_count)) return true;
        return m_observer->OnChunk(m_done);
    }

private:
    std::uint64_t m_count;
    std::uint64_t m_done = 0;
    CopyObserver* m_observer;
};

// Lets the kernel copy as much as it will. Returns false when the observer stopped the
// copy; returns true at the end or when the kernel gave up, with the rest left to the
// buffer. Its errors are not reported: read and write meet the same fault again and say
// which side has it.
bool KernelCopy(File& source, File& target, Steps& steps) {
    while (steps.left() > 0) {
        const std::uint64_t n = KernelCopyStep(source, target, steps.nextAtMost());
        if (n == 0) return true;
        if (!steps.Add(n)) return false;
    }
    return true;
}

// Reads and writes through the buffer until the count is complete.
bool BufferCopy(File& source, File& target, Steps& steps, CopyBuffer& buffer,
                CopyObserver* observer) {
    while (steps.left() > 0) {
        const auto want = static_cast<std::size_t>(
            std::min<std::uint64_t>(steps.nextAtMost(), CopyBuffer::kSize));
        const std::size_t got = source.Read(buffer.data(), want);
        if (got == 0) throw FileException(FileCause::EndOfFile, 0, std::nullopt);
        target.Write(buffer.data(), got);
        if (observer != nullptr) observer->OnBytes(buffer.data(), got);
        if (!steps.Add(got)) return false;
    }
    return true;
}

}  // namespace

CopyResult CopyRange(File& source, File& target, std::uint64_t count, CopyPath path,
                     CopyBuffer& buffer, CopyObserver* observer) {
    if (count == 0) return CopyResult{0, observer != nullptr && !observer->OnChunk(0)};
    Steps steps(count, observer);
    bool goOn = true;
    if (path == CopyPath::Kernel) goOn = KernelCopy(source, target, steps);
    if (goOn) goOn = BufferCopy(source, target, steps, buffer, observer);
    return CopyResult{steps.done(), !goOn};
}

}  // namespace tessaron
