#include "receive/JoinParts.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "checksum/HashPool.h"
#include "platform/FileCopy.h"

namespace tessaron {

namespace {

// What the copy, the read-back and the pool tell the caller's thread and each other. Every
// change is counted in `changes`; those the observer is told of (a step of the copy, the
// end of the read-back) also leave, in the same lock, where the join stood then in `news`,
// so that the caller tells its observer of each, as it was, and sees every change made
// before the news it has told. The observer is thus told alike on every run over the same
// good parts. The atomics are read without the lock by the threads that set them.
struct Board {
    std::mutex mutex;
    std::condition_variable changed;  // for the caller's thread
    std::condition_variable copied;   // for the read-back
    std::uint64_t changes = 0;
    std::deque<JoinProgress> news;
    std::atomic<bool> stop{false};

    std::atomic<std::size_t> copying{0};
    std::atomic<std::uint64_t> bytesCopied{0};
    bool copyEnded = false;  // every part is in the output
    std::optional<FileException> copyFailure;
    std::size_t failedPart = 0;
    bool outputFailed = false;  // the copy's failure is the output's, not the part's

    std::atomic<std::uint64_t> bytesChecked{0};
    std::optional<Sha256Digest> wholeDigest;
    bool readBackEnded = false;
    std::optional<FileException> readBackFailure;

    // Where each part copied whole ends in the output, in order; and, when the parts are
    // hashed from the output, the digest of each part read back whole, in order.
    std::vector<std::uint64_t> partEnds;
    std::vector<Sha256Digest> partsReadBack;

    std::vector<bool> partKnown;  // by the pool's index: its result is known and counted

    // Makes `change` under the lock and counts it, as news for the observer too when it is
    // `told` (with whether the whole is read back, for the bytes checked).
    template <typename Change>
    void Tell(Change&& change, bool told = false, bool readBack = false) {
        {
            const std::lock_guard lock(mutex);
            change();
            ++changes;
            if (told) {
                news.push_back(
                    JoinProgress{copying, bytesCopied, readBack ? bytesChecked : bytesCopied});
            }
        }
        changed.notify_all();
        copied.notify_all();
    }
    void Stop() {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        copied.notify_all();
    }
};

// Publishes the copy's progress after every step, and stops it once the join stops.
class CopyWatch : public CopyObserver {
public:
    CopyWatch(Board& board, std::uint64_t before, bool readBack)
        : m_board(board), m_before(before), m_readBack(readBack) {}
    bool OnChunk(std::uint64_t doneInThisCopy) override {
        m_board.Tell([&] { m_board.bytesCopied = m_before + doneInThisCopy; }, true, m_readBack);
        return !m_board.stop;
    }

private:
    Board& m_board;
    std::uint64_t m_before;
    bool m_readBack;
};

// Copies the parts in order to the end of `output`, until the last or the first failure.
void CopyParts(Board& board, std::span<const JoinPart> parts, File& output, CopyBuffer& buffer,
               bool readBack) {
    std::uint64_t before = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (board.stop) return;
        // Named by the next report, after the part's first step.
        board.Tell([&] { board.copying = i; });
        bool opened = false;
        try {
            File part;
            part.Open(parts[i].path, parts[i].mode);
            opened = true;
            CopyWatch watch(board, before, readBack);
            const CopyResult copy =
                CopyRange(part, output, part.GetLength64(), CopyPath::Kernel, buffer, &watch);
            if (copy.stopped) return;
            before += copy.copied;
            part.Close();
            board.Tell([&] { board.partEnds.push_back(before); });
        } catch (const FileException& e) {
            // Reads carry no path and writes the output's: a path after the open is the
            // output's failure.
            const bool outputSide = opened && e.path().has_value();
            board.Tell([&] {
                board.copyFailure = outputSide || !opened
                                        ? e
                                        : FileException(e.cause(), e.osError(), parts[i].path);
                board.failedPart = i;
                board.outputFailed = outputSide;
            });
            return;
        }
    }
    board.Tell([&] {
        board.copying = parts.size();
        board.copyEnded = true;
    });
}

// Hashes the output from its start as the copy writes it, reading behind the copy; where a
// read at an offset moves the file's position (which the copy writes at), only once the
// copy has ended. With `parts` it also hashes the bytes of each part as they landed, part
// by part at the ends that the copy publishes, so that the parts themselves are read only
// once; after a part failed to copy, it hashes the parts before it and ends.
void ReadBack(Board& board, const File& output, std::span<char> buffer, Sha256* whole, bool parts) {
    const bool besideTheCopy = ReadAtKeepsPosition();
    std::uint64_t at = 0;
    std::size_t part = 0;  // the part whose bytes come next
    Sha256 partHash;
    for (;;) {
        std::uint64_t until = 0;
        bool ended = false;
        bool copyEnded = false;
        std::vector<std::uint64_t> ends;
        {
            std::unique_lock lock(board.mutex);
            board.copied.wait(lock, [&] {
                return board.stop || board.copyFailure || board.copyEnded ||
                       (besideTheCopy &&
                        (board.bytesCopied > at || (parts && board.partEnds.size() > part)));
            });
            if (board.stop || (board.copyFailure && !parts)) return;
            copyEnded = board.copyEnded;
            ended = copyEnded || board.copyFailure;
            if (parts) ends = board.partEnds;
            // After a failure, only the parts copied whole are the set's bytes.
            until = board.copyFailure ? (ends.empty() ? 0 : ends.back()) : board.bytesCopied.load();
        }
        for (;;) {
            while (parts && part < ends.size() && ends[part] == at) {
                const Sha256Digest digest = partHash.Finish();
                board.Tell([&] { board.partsReadBack.push_back(digest); });
                ++part;
            }
            if (at >= until) break;
            if (board.stop) return;
            std::uint64_t stopAt = until;
            if (parts && part < ends.size()) stopAt = std::min(stopAt, ends[part]);
            const auto want =
                static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), stopAt - at));
            const std::size_t n = output.ReadAt(buffer.data(), want, at);
            // The output was cut short under the copy.
            if (n == 0) throw FileException(FileCause::EndOfFile, 0, std::nullopt);
            if (whole) whole->Update(buffer.data(), n);
            if (parts) partHash.Update(buffer.data(), n);
            const std::uint64_t from = at;
            at += n;
            board.bytesChecked = at;
            // The kernel's copy may end long before the hash of what it wrote: every step of
            // the read-back is news too, so that the observer is still asked (and can
            // cancel) until the whole is hashed.
            if (at / kCopyStep != from / kCopyStep) board.Tell([] {}, true, true);
        }
        if (ended) {
            if (!copyEnded) return;
            std::optional<Sha256Digest> digest;
            if (whole) digest = whole->Finish();
            board.Tell(
                [&] {
                    board.wholeDigest = digest;
                    board.readBackEnded = true;
                },
                true, true);
            return;
        }
    }
}

void ReadBackReportingFailure(Board& board, const File& output, std::span<char> buffer,
                              Sha256* whole, bool parts) {
    std::optional<FileException> failure;
    try {
        ReadBack(board, output, buffer, whole, parts);
        return;
    } catch (const FileException& e) {
        failure = FileException(e.cause(), e.osError(), output.path());
    } catch (const std::exception&) {
        failure = FileException(FileCause::Generic, 0, output.path());
    }
    board.Tell([&] { board.readBackFailure = std::move(failure); });
}

// The copy's and the read-back's threads, stopped and joined however the join ends.
class Threads {
public:
    explicit Threads(Board& board) : m_board(board) {}
    ~Threads() { Join(); }
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;

    template <typename F>
    void Start(F&& work) {
        m_threads.emplace_back(std::forward<F>(work));
    }
    void Join() {
        m_board.Stop();
        for (std::thread& thread : m_threads) {
            if (thread.joinable()) thread.join();
        }
    }

private:
    Board& m_board;
    std::vector<std::thread> m_threads;
};

}  // namespace

JoinOutcome JoinParts(std::span<const JoinPart> parts, File& output,
                      const std::optional<Sha256Digest>& whole, JoinObserver& observer,
                      PartHashing hashing) {
    // Told before anything is read or written: a cancel here leaves the output empty.
    if (!observer.OnJoinProgress(JoinProgress{}))
        return JoinOutcome{JoinEnd::Cancelled, 0, std::nullopt, 0};

    // The parts that are checked, in the set's order; result k of the pool is
    // checked[poolFrom + k].
    std::vector<std::size_t> checked;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].digest) checked.push_back(i);
    }
    const bool fromOutput = hashing == PartHashing::FromTheOutput && !checked.empty();
    const bool readsBack = whole.has_value() || fromOutput;
    Board board;
    // Two threads copy and read back: the join's two streams, which set its pace. Two more
    // hash the parts: each hashes about as fast as the copy moves bytes, so together they
    // finish before it, and more would only take cores from the two streams on a busy
    // machine.
    constexpr unsigned kPartThreads = 2;
    const unsigned hashThreads =
        fromOutput ? 1 : std::min(HashThreadsFor(checked.size(), 2), kPartThreads);
    const std::size_t bufferBytes = HashBufferBytes(hashThreads + (readsBack ? 1 : 0));
    std::optional<HashPool> pool;
    std::size_t poolFrom = 0;
    // Hashes the checked parts from checked[from] on, reading the parts themselves.
    const auto hashParts = [&](std::size_t from) {
        {
            const std::lock_guard lock(board.mutex);
            board.partKnown.assign(checked.size() - from, false);
        }
        poolFrom = from;
        pool.emplace(hashThreads, bufferBytes, [&board](std::size_t index, bool known) {
            board.Tell([&] {
                if (known) board.partKnown[index] = true;
            });
        });
        for (std::size_t k = from; k < checked.size(); ++k)
            pool->Add(parts[checked[k]].path, parts[checked[k]].mode);
    };
    if (!checked.empty() && !fromOutput) hashParts(0);
    CopyBuffer copyBuffer;
    std::optional<Sha256> wholeHash;
    std::unique_ptr<char[]> readBuffer;
    if (whole) wholeHash.emplace();
    if (readsBack) readBuffer = std::make_unique_for_overwrite<char[]>(bufferBytes);

    Threads threads(board);
    threads.Start([&] { CopyParts(board, parts, output, copyBuffer, readsBack); });
    if (readsBack) {
        threads.Start([&] {
            ReadBackReportingFailure(board, output, std::span<char>(readBuffer.get(), bufferBytes),
                                     wholeHash ? &*wholeHash : nullptr, fromOutput);
        });
    }
    const auto finish = [&](JoinOutcome outcome) {
        if (pool) pool->Cancel();
        threads.Join();
        if (pool) pool->Finish();
        outcome.bytesCopied = board.bytesCopied;
        return outcome;
    };

    // Parts from `limit` on no longer matter: one before them failed to copy. Those of
    // checked[0, nextChecked) have their digests.
    std::size_t limit = parts.size();
    std::size_t nextChecked = 0;
    std::uint64_t changesSeen = 0;
    bool look = false;  // look at the board again without waiting for a change
    JoinProgress lastTold;
    for (;;) {
        std::deque<JoinProgress> news;
        std::optional<FileException> copyFailure;
        std::optional<FileException> outputFailure;
        std::size_t failedPart = 0;
        bool copyEnded = false;
        bool readBackEnded = false;
        std::optional<Sha256Digest> wholeDigest;
        std::vector<bool> partKnown;
        std::vector<Sha256Digest> partsReadBack;
        {
            std::unique_lock lock(board.mutex);
            if (!look) board.changed.wait(lock, [&] { return board.changes != changesSeen; });
            look = false;
            changesSeen = board.changes;
            news.swap(board.news);
            if (board.copyFailure && board.outputFailed) outputFailure = board.copyFailure;
            if (board.copyFailure && !board.outputFailed) copyFailure = board.copyFailure;
            if (board.readBackFailure) outputFailure = board.readBackFailure;
            failedPart = board.failedPart;
            copyEnded = board.copyEnded;
            readBackEnded = board.readBackEnded;
            wholeDigest = board.wholeDigest;
            partKnown = board.partKnown;
            partsReadBack = board.partsReadBack;
        }
        // Parts hashed from the output are read back up to a part that failed to copy; a
        // failure of the output itself leaves the parts not yet read back to be hashed from
        // their own files, one at a time, for the first damaged one is the news.
        if (outputFailure || (copyFailure && !fromOutput)) board.Stop();
        if (outputFailure && fromOutput && !pool) {
            threads.Join();
            {
                const std::lock_guard lock(board.mutex);
                partsReadBack = board.partsReadBack;
            }
            const auto from =
                std::lower_bound(checked.begin(), checked.end(), partsReadBack.size());
            hashParts(static_cast<std::size_t>(from - checked.begin()));
            look = true;
            continue;
        }
        if (copyFailure && failedPart < limit) {
            limit = failedPart;
            const auto from = std::lower_bound(checked.begin(), checked.end(), limit);
            const auto k = static_cast<std::size_t>(from - checked.begin());
            if (pool) pool->CancelFrom(k > poolFrom ? k - poolFrom : 0);
        }

        // The parts' digests in the set's order: the first one that fails decides.
        while (nextChecked < checked.size() && checked[nextChecked] < limit) {
            const std::size_t part = checked[nextChecked];
            if (fromOutput && part < partsReadBack.size()) {
                if (partsReadBack[part] != parts[part].digest)
                    return finish(JoinOutcome{JoinEnd::PartDamaged, part, std::nullopt, 0});
            } else {
                if (!pool || nextChecked < poolFrom || !partKnown[nextChecked - poolFrom]) break;
                const std::optional<HashPool::Result> result = pool->Known(nextChecked - poolFrom);
                if (result->failure)
                    return finish(JoinOutcome{JoinEnd::PartFailed, part, result->failure, 0});
                if (result->digest != parts[part].digest)
                    return finish(JoinOutcome{JoinEnd::PartDamaged, part, std::nullopt, 0});
            }
            ++nextChecked;
        }
        const bool partsKnown = nextChecked == checked.size() || checked[nextChecked] >= limit;
        if (partsKnown && copyFailure)
            return finish(JoinOutcome{JoinEnd::PartFailed, failedPart, copyFailure, 0});
        if (partsKnown && outputFailure)
            return finish(JoinOutcome{JoinEnd::OutputFailed, 0, outputFailure, 0});

        // After a failure the copy and the read-back tell nothing more, while the parts
        // before it may still be hashed for the first damaged one (all of them, when the
        // output failed): every change of those hashes is news then, so that a cancel is
        // still heard.
        if ((copyFailure || outputFailure) && news.empty()) news.push_back(lastTold);
        for (const JoinProgress& progress : news) {
            if (!observer.OnJoinProgress(progress))
                return finish(JoinOutcome{JoinEnd::Cancelled, 0, std::nullopt, 0});
            lastTold = progress;
        }
        // Every thread's last change is in: the observer has been told of all its news.
        if (partsKnown && copyEnded && (!readsBack || readBackEnded)) {
            if (whole && wholeDigest != whole)
                return finish(JoinOutcome{JoinEnd::WholeDamaged, 0, std::nullopt, 0});
            return finish(JoinOutcome{JoinEnd::Joined, 0, std::nullopt, 0});
        }
    }
}

}  // namespace tessaron
