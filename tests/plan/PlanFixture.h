#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TestSupport.h"
#include "form/TableForm.h"
#include "plan/Plan.h"

namespace tessaron::test {

// A dialog's settings and a windowless form, opened as the dialog opens (the defaults
// written), with the process-wide memories back at their starting values.
class PlanTest : public testing::Test {
protected:
    void SetUp() override {
        ResetProcessMemories();
        form.WriteForm();
    }

    // The source browse command: the path and length, a write, a recalculation.
    void ChooseSource(std::uint64_t length) {
        settings.m_strSourcePath = "/in/source.bin";
        settings.m_strSourceName = "source.bin";
        settings.m_qwSourceLength = length;
        form.WriteForm();
        Recalculate(settings, form);
    }

    // The destination browse command: the path and a write.
    void ChooseDestination() {
        settings.m_strDestPath = "/out/parts";
        settings.m_strDestName = "parts";
        form.WriteForm();
    }

    // A click on a mode button recalculates; a click on a unit button converts.
    void SelectMode(SplitMode mode) {
        form.Checked(FormField::Mode) = mode;
        Recalculate(settings, form);
    }
    void SelectUnit(SizeUnit unit) {
        form.Checked(FormField::Unit) = unit;
        ConvertPartSizeUnit(settings, form);
    }

    std::string& Text(FormField field) { return form.Text(field); }

    SplitSettings settings;
    RecordingMessages messages;
    TableForm form{settings, messages};
};

}  // namespace tessaron::test
