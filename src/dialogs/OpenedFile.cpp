#include "dialogs/OpenedFile.h"

#include <utility>

#include "receive/ShownName.h"

namespace tessaron::dialogs {

OpenedFile LookAtOpenedFile(const std::string& path) {
    SetRead read = ReadReceivedSet(path, SetFile::ScriptOrChecksums);
    if (read.set) return {OpenedFile::Kind::Set, std::move(read.set), {}};
    // The reader's refusals of the file itself as not of the split's form: another file.
    if (read.notASetFile) return {OpenedFile::Kind::Other, std::nullopt, read.result.message};
    // A file that cannot be read is refused with the failure's cause, whatever it would
    // have been: a script as a part would be, a source as it would be when it is split.
    return {OpenedFile::Kind::UnusableSet, std::nullopt, read.result.message};
}

FileFromOutside WhatOpens(const std::string& path) {
    using Opens = FileFromOutside::Opens;
    const std::optional<frame::ChosenFile> file = frame::FileNamedFromOutside(path);
    if (!file) {
        // The name comes from outside: shown escaped, as every such name.
        return {Opens::Nothing, std::nullopt, std::nullopt,
                MessageWith(MessageId::ChooserFileNotFound, {ShownName(path)})};
    }
    // A set of parts opens the join window; any other file is a source.
    OpenedFile opened = LookAtOpenedFile(file->path);
    switch (opened.kind) {
        case OpenedFile::Kind::Set:
            return {Opens::JoinWindow, std::move(opened.set), std::nullopt, {}};
        case OpenedFile::Kind::UnusableSet:
            return {Opens::Refusal, std::nullopt, std::nullopt, opened.refusal};
        case OpenedFile::Kind::Other:
            break;
    }
    return {Opens::Source, std::nullopt, file, {}};
}

}  // namespace tessaron::dialogs
