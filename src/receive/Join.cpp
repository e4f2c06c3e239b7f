#include "receive/Join.h"

#include <memory>
#include <utility>
#include <vector>

#include "checksum/FileHash.h"
#include "platform/FileCopy.h"
#include "platform/FileException.h"
#include "platform/Path.h"
#include "receive/ProgressTracker.h"
#include "receive/SetParts.h"
#include "receive/ShownName.h"

namespace tessaron {

namespace {

JoinResult Ended(ReceiveOutcome outcome, Message message, const std::string& path) {
    JoinResult result;
    result.outcome = outcome;
    result.message = std::move(message);
    result.path = path;
    return result;
}

JoinResult Ended(ReceiveOutcome outcome, MessageId id, const std::string& path) {
    return Ended(outcome, MessageWith(id, {ShownName(path)}), path);
}

JoinResult Cancelled() {
    return Ended(ReceiveOutcome::Cancelled, MessageOf(MessageId::JoinCancelled), {});
}

// A failure of a file of the join, named by `path` when the failure itself has none (reads
// do not carry one).
JoinResult FileFailure(const FileException& e, const std::string& path) {
    const std::string named = e.path().value_or(path);
    return Ended(ReceiveOutcome::FileFailure, FileFailureOf(e, ShownName(named)), named);
}

// The files that the output must never be, under any name: the parts, the script and the
// checksum file.
std::vector<FileId> InputsOf(const ReceivedSet& set, const SetParts& parts) {
    std::vector<FileId> inputs;
    for (const PathInfo& part : parts.parts) inputs.push_back(part.id);
    for (const std::string* path : {&set.scriptPath, &set.checksumPath}) {
        if (path->empty()) continue;
        try {
            const PathInfo info = LookAt(*path);
            if (info.kind != PathKind::Missing) inputs.push_back(info.id);
        } catch (const FileException&) {
            // A file that cannot be looked at now was read a moment ago; it is not the output
            // unless the output cannot be looked at either, which its own check reports.
        }
    }
    return inputs;
}

// Whether what is at the output's name may be written: nothing, or (with replace) a
// regular file or a symbolic link that is none of the inputs.
JoinResult CheckOutput(const std::string& output, bool replace, const std::vector<FileId>& inputs) {
    try {
        const PathInfo here = LookAt(output, FollowLinks::No);
        if (here.kind == PathKind::Missing) return {};
        if (here.kind == PathKind::Folder)
            return Ended(ReceiveOutcome::Unusable, MessageId::JoinOutputIsFolder, output);
        const PathInfo target = here.kind == PathKind::SymbolicLink ? LookAt(output) : here;
        for (const FileId& input : inputs) {
            if (target.kind != PathKind::Missing && target.id == input)
                return Ended(ReceiveOutcome::Unusable, MessageId::JoinOutputIsInput, output);
        }
        if (!replace) return Ended(ReceiveOutcome::Refused, MessageId::JoinOutputExists, output);
        if (here.kind == PathKind::Other)
            return Ended(ReceiveOutcome::Refused, MessageId::JoinOutputNotReplaceable, output);
    } catch (const FileException& e) {
        return FileFailure(e, output);
    }
    return {};
}

// Each part against its digest, before anything is written.
JoinResult CheckParts(const ReceivedSet& set, ProgressTracker& tracker) {
    for (std::size_t i = 0; i < set.partNames.size(); ++i) {
        const std::string path = set.PathOf(set.partNames[i]);
        try {
            if (!tracker.Begin(path, static_cast<std::int64_t>(i) + 1)) return Cancelled();
            File part;
            part.Open(path, OpenMode::ReadNoLink);
            const FileHash hash = HashFile(part, &tracker);
            if (hash.stopped || !tracker.End()) return Cancelled();
            if (hash.digest != set.partDigests[i])
                return Ended(ReceiveOutcome::Refused, MessageId::JoinPartDamaged, path);
        } catch (const FileException& e) {
            return FileFailure(e, path);
        }
    }
    return {};
}

// Appends every part to `target`, by the kernel's copy where it can. A part that ends
// before the length it had when it was opened is a failure of the copy.
JoinResult CopyParts(const ReceivedSet& set, File& target, ProgressTracker& tracker) {
    CopyBuffer buffer;
    for (std::size_t i = 0; i < set.partNames.size(); ++i) {
        const std::string path = set.PathOf(set.partNames[i]);
        try {
            if (!tracker.Begin(path, static_cast<std::int64_t>(i) + 1)) return Cancelled();
            File part;
            part.Open(path, OpenMode::ReadNoLink);
            const CopyResult copied =
                CopyRange(part, target, part.GetLength64(), CopyPath::Kernel, buffer, &tracker);
            if (copied.stopped || !tracker.End()) return Cancelled();
            part.Close();
        } catch (const FileException& e) {
            return FileFailure(e, path);
        }
    }
    return {};
}

// The bytes as they landed, read back through the descriptor they were written by, against
// the source's digest.
JoinResult CheckWritten(const ReceivedSet& set, const std::string& output, File& written,
                        ProgressTracker& tracker) {
    if (!tracker.BeginWhole(output)) return Cancelled();
    written.Seek(0);
    const FileHash hash = HashFile(written, &tracker);
    if (hash.stopped) return Cancelled();
    if (hash.digest != *set.sourceDigest) {
        return Ended(ReceiveOutcome::Refused,
                     MessageWith(MessageId::JoinResultDamaged, {ShownName(set.sourceName)}),
                     output);
    }
    return {};
}

JoinResult Publish(TemporaryOutput& temporary, const std::string& output, bool replace) {
    switch (temporary.Publish(replace)) {
        case PublishResult::Done:
            return {};
        case PublishResult::TargetExists:
            return Ended(ReceiveOutcome::Refused, MessageId::JoinOutputExists, output);
        case PublishResult::TargetNotReplaceable:
            return Ended(ReceiveOutcome::Refused, MessageId::JoinOutputNotReplaceable, output);
        case PublishResult::Changed:
            break;
    }
    return Ended(ReceiveOutcome::FileFailure, MessageId::JoinOutputChanged, output);
}

// Writes the joined file under a temporary output and publishes it.
JoinResult WriteAndPublish(const ReceivedSet& set, const std::string& output,
                           const JoinRequest& request, ProgressTracker& tracker) {
    std::unique_ptr<TemporaryOutput> temporary;
    try {
        temporary = std::make_unique<TemporaryOutput>(output, request.naming);
    } catch (const FileException& e) {
        const std::string folder = FolderOf(output);
        Message message = MessageWith(MessageId::JoinFolderUnwritable, {ShownName(folder)});
        message.osError = e.osError();
        return Ended(ReceiveOutcome::FileFailure, std::move(message), folder);
    }
    try {
        File& target = temporary->file();
        if (JoinResult copied = CopyParts(set, target, tracker); !copied.ok()) return copied;
        if (set.hasDigests()) {
            if (JoinResult checked = CheckWritten(set, output, target, tracker); !checked.ok())
                return checked;
        }
        if (tracker.cancelled()) return Cancelled();
        return Publish(*temporary, output, request.replace);
    } catch (const FileException& e) {
        return FileFailure(e, output);
    }
}

}  // namespace

std::string JoinOutputPath(const ReceivedSet& set, const std::optional<std::string>& output) {
    if (!output) return set.sourceName;
    if (output->ends_with('/')) return *output + set.sourceName;
    try {
        if (LookAt(*output).kind == PathKind::Folder) return *output + "/" + set.sourceName;
    } catch (const FileException&) {
        // A path that cannot be looked at is taken as a file's; writing it reports why.
    }
    return *output;
}

JoinResult Join(const ReceivedSet& set, const JoinRequest& request, ReceiveProgress* progress) {
    const std::string output = JoinOutputPath(set, request.output);
    const SetParts parts = LookAtParts(set);
    if (!parts.result.ok())
        return Ended(parts.result.outcome, parts.result.message, parts.result.path);
    if (JoinResult checked = CheckOutput(output, request.replace, InputsOf(set, parts));
        !checked.ok()) {
        return checked;
    }
    // With digests the parts are read three times: checked, copied, and the result checked.
    const auto files = static_cast<std::int64_t>(set.partNames.size());
    ProgressTracker tracker(progress, files, set.hasDigests() ? parts.bytes * 3 : parts.bytes);
    if (set.hasDigests()) {
        if (JoinResult checked = CheckParts(set, tracker); !checked.ok()) return checked;
    }
    JoinResult result = WriteAndPublish(set, output, request, tracker);
    result.outputPath = output;
    if (result.ok()) {
        result.message = MessageWith(MessageId::JoinDone,
                                     {std::to_string(set.partNames.size()), ShownName(output)});
        result.path = output;
    }
    return result;
}

}  // namespace tessaron
