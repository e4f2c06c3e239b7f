#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "frame/FileChooser.h"

namespace tessaron::test {

// File choosers that answer from a script instead of a desktop, for the tests of the
// dialogs (link the framework to use it). Each chooser gives the answers queued for it in
// turn, then `otherwise` for every further call; the set chooser falls back to the open
// chooser's answers while nothing is scripted for it, as the system's does. Every call is
// counted, its owner kept, and `whileOpen` runs while a chooser is open.
class ScriptedChooser : public frame::FileChooser {
public:
    struct Answers {
        std::deque<std::optional<frame::ChosenFile>> queue;
        std::optional<frame::ChosenFile> otherwise;
        int calls = 0;
    };

    // The answer that chooses `path`: its name is what follows the last '/'.
    static frame::ChosenFile Chosen(const std::string& path) {
        return {path, path.substr(path.rfind('/') + 1)};
    }

    std::optional<frame::ChosenFile> ChooseOpen(frame::Dialog& owner) override {
        return Next(open, owner);
    }
    std::optional<frame::ChosenFile> ChooseSave(frame::Dialog& owner) override {
        return Next(save, owner);
    }
    std::optional<frame::ChosenFile> ChooseSet(frame::Dialog& owner) override {
        if (!setScripted && set.queue.empty() && !set.otherwise) return ChooseOpen(owner);
        return Next(set, owner);
    }

    Answers open;
    Answers save;
    Answers set;
    // The set chooser answers from `set` alone, also when nothing is queued there.
    bool setScripted = false;
    frame::Dialog* lastOwner = nullptr;
    std::function<void()> whileOpen;

private:
    std::optional<frame::ChosenFile> Next(Answers& answers, frame::Dialog& owner) {
        ++answers.calls;
        lastOwner = &owner;
        if (whileOpen) whileOpen();
        if (answers.queue.empty()) return answers.otherwise;
        std::optional<frame::ChosenFile> next = answers.queue.front();
        answers.queue.pop_front();
        return next;
    }
};

}  // namespace tessaron::test
