#pragma once

#include <optional>
#include <string>

#include "frame/FileChooser.h"
#include "messages/Catalogue.h"
#include "receive/ReceivedSet.h"

namespace tessaron::dialogs {

// What a file given to the program from outside its choosers is (its argument, a drop, the
// join chooser): a set that the join window takes, a set that cannot be used or a file that
// cannot be read (with the reader's message), or another file, which is a source to split.
struct OpenedFile {
    enum class Kind { Set, UnusableSet, Other };
    Kind kind = Kind::Other;
    std::optional<ReceivedSet> set;
    Message refusal{};  // why it is no set, or no usable one
};

// Reads `path` with the receiving side's reader of sets. A file that the reader does not
// take for a script or checksum file of the split's form is Other; one in that form that
// cannot be used (names outside its folder, a checksum file beside it that lists another
// split, a script whose line ends were changed), and one that cannot be read, is
// UnusableSet.
OpenedFile LookAtOpenedFile(const std::string& path);

// What a file named from outside the choosers opens: nothing (a name that does not exist,
// with the open chooser's own message), the join window for its set, an error for a set
// that cannot be used, or the main dialog with it as the source, exactly as a choice of it
// in the source chooser.
struct FileFromOutside {
    enum class Opens { Nothing, JoinWindow, Refusal, Source };
    Opens opens = Opens::Nothing;
    std::optional<ReceivedSet> set;           // JoinWindow
    std::optional<frame::ChosenFile> source;  // Source
    Message message{};                        // Nothing and Refusal
};

// The one place that decides it, for the program's argument and for a drop alike.
FileFromOutside WhatOpens(const std::string& path);

}  // namespace tessaron::dialogs
