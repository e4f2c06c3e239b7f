#pragma once

// Stand-ins for the window side of a split run, for tests and probes that link the split
// module.

#include <cstdint>
#include <vector>

#include "plan/FormExchange.h"
#include "plan/SplitSettings.h"
#include "split/SplitRun.h"

namespace tessaron::test {

// A wait cursor that shows nothing.
class NoCursor : public WaitCursorHost {
public:
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

// A form that holds what the settings were set to: reading changes nothing, writing
// remembers the file size shown (0 without settings).
class StillForm : public FormExchange {
public:
    bool ReadForm() override { return true; }
    void WriteForm() override {
        shownFileSizes.push_back(settings ? settings->m_qwSourceLength : 0);
    }

    const SplitSettings* settings = nullptr;
    std::vector<std::uint64_t> shownFileSizes;
};

}  // namespace tessaron::test
