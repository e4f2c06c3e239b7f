/*
 * Turns causes into catalogue messages; an exception builds its text once, at construction, so
 * what() only returns a stored string.
 */
#include "platform/FileException.h"

#include <string_view>
#include <utility>

namespace tessaron {

MessageId CauseMessageId(FileCause cause) {
    // Checks only the distance between the ends; the entries between must keep the same order in
    // both enums.
    static_assert(static_cast<int>(MessageId::FileEndOfFile) -
                      static_cast<int>(MessageId::FileNone) ==
                  static_cast<int>(FileCause::EndOfFile));
    const int number = static_cast<int>(cause);
    if (number < 0 || number > static_cast<int>(FileCause::EndOfFile))
        return MessageId::FileGeneric;
    return static_cast<MessageId>(static_cast<int>(MessageId::FileNone) + number);
}

namespace {

std::string BuildMessage(FileCause cause, const std::optional<std::string>& path) {
    return FileFailureMessage(CauseMessageId(cause),
                              path ? std::optional<std::string_view>(*path) : std::nullopt)
        .text;
}

}  // namespace

// Members initialise in declaration order, so the text is built from m_path, after `path` was
// moved from.
FileException::FileException(FileCause cause, int osError, std::optional<std::string> path)
    : m_cause(cause),
      m_osError(osError),
      m_path(std::move(path)),
      m_message(BuildMessage(m_cause, m_path)) {}

// Builds the text anew with the caller's `path`, even when the failure carries its own.
Message FileFailureOf(const FileException& failure, std::string_view path) {
    Message message = FileFailureMessage(failure.messageId(), path);
    message.osError = failure.osError();
    return message;
}

}  // namespace tessaron
