#include "platform/FileException.h"

#include <string_view>
#include <utility>

namespace tessaron {

MessageId CauseMessageId(FileCause cause) {
    static_assert(static_cast<int>(MessageId::FileTooLarge) -
                      static_cast<int>(MessageId::FileNone) ==
                  static_cast<int>(FileCause::FileTooLarge));
    const int number = static_cast<int>(cause);
    if (number < 0 || number > static_cast<int>(FileCause::FileTooLarge))
        return MessageId::FileGeneric;
    return static_cast<MessageId>(static_cast<int>(MessageId::FileNone) + number);
}

namespace {

// The message of a failure of `cause` that names the file as `shown`; `path` is the file's
// real path, where the failure carries one, for what the system can tell about it.
Message CauseMessage(FileCause cause, std::optional<std::string_view> shown,
                     const std::optional<std::string>& path) {
    if (cause == FileCause::FileTooLarge && shown && path) {
        if (const std::optional<std::uint64_t> limit = FileSizeLimit(*path)) {
            Message message =
                MessageWith(MessageId::FileTooLargeLimit, {*shown, std::to_string(*limit)});
            message.id = MessageId::FileTooLarge;  // the help of the cause
            return message;
        }
    }
    return FileFailureMessage(CauseMessageId(cause), shown);
}

std::string BuildMessage(FileCause cause, const std::optional<std::string>& path) {
    return CauseMessage(cause, path ? std::optional<std::string_view>(*path) : std::nullopt, path)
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

std::string TextWithSystemReason(const Message& message) {
    if (message.osError == 0) return message.text;
    // Only the catalogue's own full stop goes, never one that ends a file's name.
    std::string_view text = message.text;
    if (MessageText(message.id).ends_with('.') && text.ends_with('.')) text.remove_suffix(1);
    return std::string(text) + ": " + SystemErrorText(message.osError);
}

Message FileFailureOf(const FileException& failure, std::string_view path) {
    Message message = CauseMessage(failure.cause(), path, failure.path());
    message.osError = failure.osError();
    return message;
}

}  // namespace tessaron
