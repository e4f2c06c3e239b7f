// The dialog cases over the real Qt side, offscreen: the same rows as over the fake side,
// each through the real widgets and the events a user's mouse and keyboard send.
#include <gtest/gtest.h>

#include <memory>

#include "DialogCases.h"
#include "QtCaseDriver.h"

namespace tessaron::test {
namespace {

TEST(DialogCases, TheMainDialogOverTheQtSide) {
    cases::RunEveryCase([] { return std::make_unique<QtCaseDriver>(); });
}

}  // namespace
}  // namespace tessaron::test
