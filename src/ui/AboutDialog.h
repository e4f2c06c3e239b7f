#pragma once

#include <QFont>
#include <QString>

#include "ui/TemplateDialog.h"

class QPaintEvent;

namespace tessaron::ui {

// The About box, built from template 100: the icon, the version, the rights and contact
// notices, OK, and the application title painted in large type on every paint. It keeps
// nothing between openings.
class AboutDialog : public TemplateDialog {
    Q_OBJECT

public:
    // Without an explicit owner, the running main window owns the box.
    explicit AboutDialog(QWidget* parent = nullptr);

    // The text of the version field 1001; empty until the initialisation.
    QString m_strVersion;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnPaint();
};

// Where and in what the About box paints the title.
inline constexpr int kTitleTop = 13;         // pixels from the top of the client area
inline constexpr int kTitleCellHeight = 26;  // pixels, ascent plus descent

// The title's font, made anew for each paint: bold italic "Arial" (where Arial is missing,
// the desktop's font configuration substitutes a metric-compatible sans-serif face), with
// the largest pixel size whose character cell is at most kTitleCellHeight pixels high.
QFont TitleFont();

}  // namespace tessaron::ui
