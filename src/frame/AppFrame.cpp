/*
 * Keeps a pointer to the live application object and turns a failure that escaped a handler into a
 * message box and a dispatch result. DispatchToHandler passes in the caught exception, which is
 * thrown again here so that its type picks the text and icon. The title and owner lookups use the
 * same pointer and fall back when it is null.
 */
#include "frame/AppFrame.h"

#include <new>
#include <optional>

#include "frame/Exceptions.h"
#include "frame/MessageBox.h"
#include "messages/Catalogue.h"
#include "platform/FileException.h"
#include "version/Version.h"

namespace tessaron::frame {

namespace {
AppFrame* g_current = nullptr;
}

// Runs before the derived constructor, so Title(), pure virtual here, must not be called through
// Current() until construction has finished.
AppFrame::AppFrame() {
    g_current = this;
}

// If a later object has taken over the pointer, its registration stays.
AppFrame::~AppFrame() {
    if (g_current == this) g_current = nullptr;
}

AppFrame* AppFrame::Current() {
    return g_current;
}

std::string AppTitle() {
    if (AppFrame* app = AppFrame::Current()) return app->Title();
    return version::kAppTitle;
}

Dialog* MessageOwner() {
    if (AppFrame* app = AppFrame::Current()) return app->MainWnd();
    return nullptr;
}

int AppFrame::ReportCommandFailure(std::exception_ptr failure,
                                   const DispatchMessage& message) noexcept {
    if (message.type == MessageType::Create) return -1;
    if (message.type == MessageType::Paint) return 0;

    const bool isCommand = message.type == MessageType::Command;
    const int result = isCommand ? 1 : 0;
    try {
        const MessageId fallback = isCommand && message.source == CommandSource::NoControl
                                       ? MessageId::CommandFailed
                                       : MessageId::InternalError;
        std::optional<Message> report;
        BoxIcon icon = BoxIcon::Stop;
        BoxOptions options;
        try {
            // ExchangeStopped and bad_alloc derive from std::exception, so their handlers must
            // come before the general one.
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            report = MessageOf(MessageId::OutOfMemory);
            icon = BoxIcon::Exclamation;
            options.systemModal = true;
        } catch (const ExchangeStopped&) {
            return result;  // the exchange has told the user already
        } catch (const FileException& e) {
            report = Message{e.messageId(), e.Message(), e.osError()};
        } catch (const std::exception& e) {
            report = FailureDescriptionMessage(e.what());
        } catch (...) {
        }
        // A thrown int leaves no report: from a menu entry it shows CommandFailed, from a button
        // InternalError, and both return 1.
        if (!report || report->text.empty()) report = MessageOf(fallback);
        // The failure is discarded: the dialog stays open for the next command.
        ShowMessageBox(MessageOwner(), *report, icon, BoxButtons::Ok, options);
    } catch (...) {
        // Not even the report could be shown (memory); the command still counts as handled.
    }
    return result;
}

}  // namespace tessaron::frame
