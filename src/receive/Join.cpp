#include "receive/Join.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/File.h"
#include "platform/FileException.h"
#include "platform/Path.h"
#include "receive/JoinParts.h"
#include "receive/ReadingOrder.h"
#include "receive/SetParts.h"
#include "receive/ShownName.h"
#include "split/JoinScript.h"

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

// The refusal of an output whose name holds a file that the request may replace.
JoinResult OutputExists(const std::string& output) {
    JoinResult result = Ended(ReceiveOutcome::Refused, MessageId::JoinOutputExists, output);
    result.outputExists = true;
    return result;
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
// regular file or a symbolic link that is none of the inputs and that has the name asked
// for (not one reached by a short alias or in another case, which the user never saw).
JoinResult CheckOutput(const std::string& output, bool replace, const std::vector<FileId>& inputs) {
    try {
        const PathInfo here = LookAt(output, FollowLinks::No);
        if (here.kind == PathKind::Missing) return {};
        if (const std::optional<std::string> real = OtherNameOnDisk(output)) {
            const std::string file = PathInFolder(FolderOf(output), *real);
            return Ended(
                ReceiveOutcome::Unusable,
                MessageWith(MessageId::JoinOutputOtherName, {ShownName(output), ShownName(file)}),
                output);
        }
        if (here.kind == PathKind::Folder)
            return Ended(ReceiveOutcome::Unusable, MessageId::JoinOutputIsFolder, output);
        const PathInfo target = here.kind == PathKind::SymbolicLink ? LookAt(output) : here;
        for (const FileId& input : inputs) {
            if (target.kind != PathKind::Missing && target.id == input)
                return Ended(ReceiveOutcome::Unusable, MessageId::JoinOutputIsInput, output);
        }
        // What --force would not replace either is refused as such, not as an existing file.
        if (here.kind == PathKind::Other)
            return Ended(ReceiveOutcome::Refused, MessageId::JoinOutputNotReplaceable, output);
        if (!replace) return OutputExists(output);
    } catch (const FileException& e) {
        return FileFailure(e, output);
    }
    return {};
}

// Tells the join's observer where its pass over the parts stands (see JoinParts): the part
// being copied, then the output while it is read back, and the bytes done. Where the output
// can only be read back once the copy has ended (`readBackAfter`), that is a second pass
// that the bytes count too.
class JoinWatch : public JoinObserver {
public:
    JoinWatch(ReceiveProgress* progress, const std::vector<JoinPart>& parts,
              const std::string& output, std::uint64_t bytes, bool readBackAfter)
        : m_progress(progress),
          m_parts(parts),
          m_output(output),
          m_bytes(readBackAfter ? 2 * bytes : bytes),
          m_readBackAfter(readBackAfter) {}

    bool OnJoinProgress(const JoinProgress& progress) override {
        if (m_cancelled) return false;
        if (m_progress == nullptr) return true;
        const std::size_t parts = m_parts.size();
        const bool allCopied = progress.copying >= parts;
        const std::string& path = allCopied ? m_output : m_parts[progress.copying].path;
        const ReceiveProgressReport report{
            path,
            static_cast<std::int64_t>(allCopied ? parts : progress.copying + 1),
            static_cast<std::int64_t>(std::min(progress.copying, parts)),
            static_cast<std::int64_t>(parts),
            std::min(progress.bytesCopied + (m_readBackAfter ? progress.bytesChecked : 0), m_bytes),
            m_bytes,
            ReceivePass::Joining,
            false};
        m_cancelled = m_progress->OnProgress(report) == ProgressAnswer::Cancel;
        return !m_cancelled;
    }
    bool cancelled() const { return m_cancelled; }

private:
    ReceiveProgress* m_progress;
    const std::vector<JoinPart>& m_parts;
    const std::string& m_output;
    std::uint64_t m_bytes;
    bool m_readBackAfter;
    bool m_cancelled = false;
};

// The parts copied into `target` in one pass that checks them (with digests) and the bytes
// as they landed against the source's digest; nothing is published unless all match.
JoinResult CopyAndCheck(const ReceivedSet& set, const std::string& output, File& target,
                        const std::vector<JoinPart>& parts, JoinWatch& watch) {
    const JoinOutcome joined =
        JoinParts(parts, target, set.sourceDigest, watch, PartHashingFor(parts));
    switch (joined.end) {
        case JoinEnd::Joined:
            return {};
        case JoinEnd::PartDamaged:
            return Ended(ReceiveOutcome::Refused, MessageId::JoinPartDamaged,
                         parts[joined.part].path);
        case JoinEnd::PartFailed:
            return FileFailure(*joined.failure, parts[joined.part].path);
        case JoinEnd::OutputFailed:
            return FileFailure(*joined.failure, output);
        case JoinEnd::WholeDamaged:
            return Ended(ReceiveOutcome::Refused,
                         MessageWith(MessageId::JoinResultDamaged, {ShownName(set.sourceName)}),
                         output);
        case JoinEnd::Cancelled:
            break;
    }
    return Cancelled();
}

JoinResult Publish(TemporaryOutput& temporary, const std::string& output, bool replace) {
    switch (temporary.Publish(replace)) {
        case PublishResult::Done:
            return {};
        case PublishResult::TargetExists:
            return OutputExists(output);
        case PublishResult::TargetNotReplaceable:
            return Ended(ReceiveOutcome::Refused, MessageId::JoinOutputNotReplaceable, output);
        case PublishResult::Changed:
            break;
    }
    return Ended(ReceiveOutcome::FileFailure, MessageId::JoinOutputChanged, output);
}

// Writes the joined file under a temporary output and publishes it.
JoinResult WriteAndPublish(const ReceivedSet& set, const std::string& output,
                           const JoinRequest& request, std::uint64_t bytes,
                           ReceiveProgress* progress) {
    std::unique_ptr<TemporaryOutput> temporary;
    try {
        temporary = std::make_unique<TemporaryOutput>(output, request.naming);
    } catch (const FileException& e) {
        const std::string folder = FolderOf(output);
        Message message = MessageWith(MessageId::JoinFolderUnwritable, {ShownName(folder)});
        message.osError = e.osError();
        return Ended(ReceiveOutcome::FileFailure, std::move(message), folder);
    }
    std::vector<JoinPart> parts;
    for (std::size_t i = 0; i < set.partNames.size(); ++i) {
        parts.push_back(
            JoinPart{set.PathOf(set.partNames[i]),
                     set.hasDigests() ? std::optional(set.partDigests[i]) : std::nullopt,
                     OpenMode::ReadNoLink});
    }
    JoinWatch watch(progress, parts, output, bytes, set.hasDigests() && !ReadAtKeepsPosition());
    try {
        if (JoinResult joined = CopyAndCheck(set, output, temporary->file(), parts, watch);
            !joined.ok())
            return joined;
        if (watch.cancelled()) return Cancelled();
        return Publish(*temporary, output, request.replace);
    } catch (const FileException& e) {
        return FileFailure(e, output);
    }
}

}  // namespace

std::string JoinOutputPath(const ReceivedSet& set, const std::optional<std::string>& output) {
    if (!output) return set.sourceName;
    if (output->ends_with('/')) return PathInFolder(*output, set.sourceName);
    try {
        // A symbolic link is a file's name even when it leads to a folder: a set that
        // carries a link named like its output must not send the join somewhere else. Such
        // a link is an existing output, replaced (the link alone) only when asked.
        if (LookAt(*output, FollowLinks::No).kind == PathKind::Folder)
            return PathInFolder(*output, set.sourceName);
    } catch (const FileException&) {
        // A path that cannot be looked at is taken as a file's; writing it reports why.
    }
    return *output;
}

JoinResult Join(const ReceivedSet& set, const JoinRequest& request, ReceiveProgress* progress) {
    const std::string output = JoinOutputPath(set, request.output);
    // A name given for the output follows the rules of the names that a set makes, on
    // every system alike: "NAME:stream" would write a stream of another file on Windows,
    // "film." the file "film".
    if (output == request.output) {
        if (const auto problem = FileNameProblem(FileNameOf(output))) {
            return Ended(ReceiveOutcome::Unusable,
                         MessageWith(MessageId::JoinOutputUnusableName,
                                     {ShownName(output), MessageText(ScriptNameReason(*problem))}),
                         output);
        }
    }
    const SetParts parts = LookAtParts(set);
    if (!parts.result.ok())
        return Ended(parts.result.outcome, parts.result.message, parts.result.path);
    if (JoinResult checked = CheckOutput(output, request.replace, InputsOf(set, parts));
        !checked.ok()) {
        return checked;
    }
    // The parts are read once: copied, and hashed from the page cache beside the copy or,
    // on a medium that serves one reader fastest, from the output as it is read back.
    JoinResult result = WriteAndPublish(set, output, request, parts.bytes, progress);
    result.outputPath = output;
    if (result.ok()) {
        result.message = MessageWith(MessageId::JoinDone,
                                     {std::to_string(set.partNames.size()), ShownName(output)});
        result.path = output;
    }
    return result;
}

}  // namespace tessaron
