#pragma once

#include <memory>
#include <optional>
#include <string>

#include "frame/Dialog.h"
#include "frame/FileChooser.h"
#include "receive/ReceiveProgress.h"
#include "receive/ReceivedSet.h"

namespace tessaron::dialogs {

// The join window, built from template 130, for one received set: it shows the set (the
// name of the file it rebuilds, its parts and their total size, its checksum file) and
// where the rebuilt file goes, by default the source's name in the folder of the parts as
// the script puts it there; "Путь" chooses another place. "Собрать" joins the parts there
// with the split's progress window, "Проверить" only checks them against the checksum
// file (and the rebuilt file, at that output and beside the parts). Each outcome ends in
// one message box; an output that exists is replaced only when the user says so; a cancel
// leaves nothing and shows nothing.
class JoinWindow : public frame::Dialog {
public:
    explicit JoinWindow(ReceivedSet set, frame::Dialog* owner = nullptr);
    ~JoinWindow() override;

    const ReceivedSet& Set() const { return m_set; }
    // The output as chosen (by default the source's name beside the parts).
    const std::string& OutputPath() const { return m_strOutputPath; }

    // Replaces the file dialogs (tests).
    void SetFileChooser(std::unique_ptr<frame::FileChooser> chooser);
    // An observer that also hears every report of a join or a check, on the thread that
    // reads (tests slow a run down with it); none when null.
    void SetRunWatch(ReceiveProgress* watch) { m_runWatch = watch; }

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    // Enter issues OK; the window neither reads nor closes on it.
    void OnOK() override;

    void OnBrowseOutput();
    void OnJoin();
    void OnVerify();

private:
    ReceivedSet m_set;
    std::string m_strOutputPath;
    std::string m_strPartBytes;  // empty while the parts cannot all be looked at
    std::unique_ptr<frame::FileChooser> m_fileChooser;
    ReceiveProgress* m_runWatch = nullptr;
};

}  // namespace tessaron::dialogs
