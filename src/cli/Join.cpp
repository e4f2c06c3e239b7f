// tessaron-cli join: rebuilds the source from the parts that a join script names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <random>

#include "checksum/FileHash.h"
#include "cli/CancelSignals.h"
#include "cli/Receive.h"
#include "cli/ReceiveStatus.h"
#include "messages/Catalogue.h"
#include "platform/File.h"
#include "platform/FileCopy.h"
#include "platform/FileException.h"

namespace tessaron::cli {

namespace {

// A new, empty file with a name of its own in the output's folder, removed when this
// object ends unless it was renamed to the output. The output name is never written
// until the whole file is there.
class TemporaryOutput {
public:
    explicit TemporaryOutput(const std::string& folder) {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            char name[32];
            std::snprintf(name, sizeof name, ".tessaron-join-%08x", random());
            const std::string path = folder == "." ? name : folder + "/" + name;
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                m_path = path;
                return;
            }
            if (errno != EEXIST) throw FileException(ClassifyErrno(errno), errno, path);
        }
        throw FileException(FileCause::DirectoryFull, EEXIST, folder);
    }
    ~TemporaryOutput() {
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    const std::string& path() const { return m_path; }
    // The file now has the output's name.
    void Kept() { m_path.clear(); }

private:
    std::string m_path;
};

// Where the rebuilt file goes: the source's name in the current folder, as the script puts
// it, or --output; an --output that is a folder gets the source's name inside it.
std::string OutputPath(const Request& request, const ReceivedSplit& split) {
    if (!request.output) return split.sourceName;
    std::string output = *request.output;
    std::error_code ec;
    if (output.ends_with('/')) return output + split.sourceName;
    if (std::filesystem::is_directory(output, ec)) return output + "/" + split.sourceName;
    return output;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Appends the whole of `part` to `target`, by the kernel's copy where it can; false when
// the watch stopped it. A part that ends before the length it had when it was opened is a
// failure of the copy.
bool CopyAll(File& part, File& target, CopyBuffer& buffer, ReceiveStatus& watch) {
    return !CopyRange(part, target, part.GetLength64(), CopyPath::Kernel, buffer, &watch).stopped;
}

// The result of one step of the join: go on, or end with this status and message.
struct Step {
    int status = kExitDone;
    std::optional<Message> message;
    bool ok() const { return status == kExitDone && !message; }
};

Step Failed(int status, Message message) {
    return Step{status, std::move(message)};
}

// A failure of a file of the join, named by `path` when the failure itself has none (reads
// do not carry one), and by the output's name instead of the temporary file's.
Step FileFailure(const FileException& e, const std::string& path, const std::string& temporary,
                 const std::string& output) {
    std::string named = e.path().value_or(path);
    if (!temporary.empty() &&
        std::filesystem::path(named).filename() == std::filesystem::path(temporary).filename()) {
        named = output;
    }
    return Failed(kExitFileFailure, FileFailureOf(e, named));
}

// A call on `path` that failed with the errno it left.
Step SystemFailure(const std::string& path) {
    const int error = errno;
    return Failed(kExitFileFailure,
                  FileFailureOf(FileException(ClassifyErrno(error), error, path), path));
}

// A join that a signal cancelled ends with the signal's status, as a cancelled split does.
Step Cancelled() {
    const int signal = CancelSignals::Received();
    return Failed(ExitStatusOfSignal(signal != 0 ? signal : SIGINT),
                  MessageOf(MessageId::JoinCancelled));
}

// Every part is there and a regular file (`bytes`: all of them together); the output may
// be written.
Step CheckInputs(const ReceivedSplit& split, const std::string& output, bool force,
                 std::uint64_t& bytes) {
    std::vector<struct stat> inputs;
    for (const std::string& name : split.partNames) {
        const std::string path = split.PathOf(name);
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return Failed(kExitRefused, MessageWith(MessageId::JoinPartMissing, {path}));
            return SystemFailure(path);
        }
        if (!S_ISREG(st.st_mode))
            return Failed(kExitInvalid, MessageWith(MessageId::ReceiveNotRegular, {path}));
        inputs.push_back(st);
        bytes += static_cast<std::uint64_t>(st.st_size);
    }
    for (const std::string* path : {&split.scriptPath, &split.checksumPath}) {
        struct stat st {};
        if (!path->empty() && ::stat(path->c_str(), &st) == 0) inputs.push_back(st);
    }

    struct stat out {};
    if (::lstat(output.c_str(), &out) != 0) return {};
    if (S_ISDIR(out.st_mode))
        return Failed(kExitInvalid, MessageWith(MessageId::JoinOutputIsFolder, {output}));
    // Even with --force the output never replaces what the join reads: a part, the script
    // or the checksum file, under any name.
    if (::stat(output.c_str(), &out) == 0) {
        for (const struct stat& in : inputs) {
            if (SameFile(in, out))
                return Failed(kExitInvalid, MessageWith(MessageId::JoinOutputIsInput, {output}));
        }
    }
    if (!force) return Failed(kExitRefused, MessageWith(MessageId::JoinOutputExists, {output}));
    return {};
}

// Each part against its checksum, before anything is written.
Step CheckParts(const ReceivedSplit& split, ReceiveStatus& watch) {
    for (std::size_t i = 0; i < split.partNames.size(); ++i) {
        const std::string path = split.PathOf(split.partNames[i]);
        try {
            watch.Begin(path, static_cast<std::int64_t>(i) + 1);
            File part;
            part.Open(path, OpenMode::ReadDenyWrite);
            const FileHash hash = HashFile(part, &watch);
            if (hash.stopped) return Cancelled();
            watch.End();
            if (hash.digest != split.partDigests[i])
                return Failed(kExitRefused, MessageWith(MessageId::JoinPartDamaged, {path}));
        } catch (const FileException& e) {
            return FileFailure(e, path, {}, {});
        }
    }
    return {};
}

// Moves the complete temporary file to the output's name. Without --force an output that
// appeared meanwhile is not replaced.
Step Publish(TemporaryOutput& temporary, const std::string& output, bool force) {
    int rc;
    if (force) {
        rc = ::rename(temporary.path().c_str(), output.c_str());
    } else {
        rc = ::renameat2(AT_FDCWD, temporary.path().c_str(), AT_FDCWD, output.c_str(),
                         RENAME_NOREPLACE);
        // A file system that cannot rename without replacing can still link a new name;
        // the temporary name then goes when `temporary` ends.
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            if (::link(temporary.path().c_str(), output.c_str()) == 0) return {};
        }
    }
    if (rc != 0) {
        if (errno == EEXIST)
            return Failed(kExitRefused, MessageWith(MessageId::JoinOutputExists, {output}));
        return SystemFailure(output);
    }
    temporary.Kept();
    return {};
}

// The join itself. With a checksum file the parts are read three times: checked, copied,
// and the result checked; the status line counts the bytes of all three.
Step Join(const ReceivedSplit& split, const std::string& output, bool force, StatusLine& line) {
    std::uint64_t bytes = 0;
    if (Step step = CheckInputs(split, output, force, bytes); !step.ok()) return step;
    const auto parts = static_cast<std::int64_t>(split.partNames.size());
    ReceiveStatus watch(&line, parts, split.sourceDigest ? bytes * 3 : bytes);
    if (split.sourceDigest) {
        if (Step step = CheckParts(split, watch); !step.ok()) return step;
    }

    std::unique_ptr<TemporaryOutput> temporary;
    std::string partPath;
    try {
        temporary = std::make_unique<TemporaryOutput>(FolderOf(output));
        File target;
        target.Open(temporary->path(), OpenMode::CreateExclusive);
        CopyBuffer buffer;
        for (std::int64_t i = 0; i < parts; ++i) {
            partPath = split.PathOf(split.partNames[static_cast<std::size_t>(i)]);
            watch.Begin(partPath, i + 1);
            File part;
            part.Open(partPath, OpenMode::ReadDenyWrite);
            if (!CopyAll(part, target, buffer, watch)) return Cancelled();
            part.Close();
            watch.End();
        }
        partPath.clear();
        target.Close();

        // The bytes as they landed, against the source's checksum.
        if (split.sourceDigest) {
            watch.BeginWhole(output);
            File written;
            written.Open(temporary->path(), OpenMode::ReadDenyWrite);
            const FileHash hash = HashFile(written, &watch);
            if (hash.stopped) return Cancelled();
            if (hash.digest != *split.sourceDigest)
                return Failed(kExitRefused,
                              MessageWith(MessageId::JoinResultDamaged, {split.sourceName}));
        }
    } catch (const FileException& e) {
        return FileFailure(e, partPath.empty() ? output : partPath,
                           temporary ? temporary->path() : std::string(), output);
    }
    if (ReceiveStatus::Cancelled()) return Cancelled();
    return Publish(*temporary, output, force);
}

}  // namespace

int RunJoin(const Request& request, Terminal& t) {
    // From here on a signal cancels the join, which then removes its temporary file.
    const CancelSignals signals;
    const ReceivedRead read = ReadReceived(request.source, Given::ScriptOnly);
    if (!read.split) {
        WriteErrorLines(t.err, read.message);
        return read.status;
    }
    const std::string output = OutputPath(request, *read.split);
    StatusLine line(t.err, StyleFor(request, t), t.errorColumns);
    const Step step = Join(*read.split, output, request.force, line);
    line.Clear();
    if (!step.ok()) {
        WriteErrorLines(t.err, *step.message);
        return step.status;
    }
    if (!request.quiet) {
        t.out << Text(MessageId::JoinDone, {std::to_string(read.split->partNames.size()), output})
              << '\n';
    }
    return kExitDone;
}

}  // namespace tessaron::cli
