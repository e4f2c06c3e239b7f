#pragma once

#include <string>

#include "frame/Dialog.h"

namespace tessaron::dialogs {

// The About box, built from template 100: the icon, the version, the rights and contact
// notices, OK, and the application title painted in large type on every paint. It keeps
// nothing between openings.
class AboutDialog : public frame::Dialog {
public:
    // Without an explicit owner, the running main window owns the box.
    explicit AboutDialog(frame::Dialog* owner = nullptr);

    // The text of the version field 1001; empty until the initialisation.
    std::string m_strVersion;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    void OnPaint(frame::Canvas& canvas) override;
};

// Where and in what the About box paints the title.
inline constexpr int kTitleTop = 13;         // pixels from the top of the client area
inline constexpr int kTitleCellHeight = 26;  // pixels, ascent plus descent

}  // namespace tessaron::dialogs
