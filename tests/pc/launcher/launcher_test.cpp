#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "extlib/handover/launcher_block.hpp"
#include "pc/memory_map.hpp"
#include "programs/common/program.hpp"
#include "tests/support/session.hpp"

namespace {

using support::Session;

constexpr pc::FarPtr kPspTerminate{pc::memory_map::kPspSegment, 0x000A};
constexpr pc::FarPtr kLauncherReturn{0x0400, 0x0180};
constexpr pc::FarPtr kShellReturn{0x0600, 0x0140};
constexpr uint16_t kBlock = 0x0440;

pc::Profile with_parent(pc::Parent parent) {
  pc::Profile p;
  p.parent = parent;
  return p;
}

pc::ProgramImage image(const char* name, pc::FarPtr saved) {
  return pc::ProgramImage{name, pc::Parent::kShell, saved};
}

TEST(LauncherTest, UnderTheLauncherTheSavedTerminateAddressLeadsToItsSignatureAndBlock) {
  Session s(with_parent(pc::Parent::kLauncher));
  pc::Memory& mem = s.memory();
  const pc::FarPtr terminate = mem.read_far(support::test_image().overlay_saved_terminate);
  EXPECT_EQ(terminate, kLauncherReturn);
  EXPECT_EQ(mem.read16(terminate + 2), extlib::LauncherSignature);
  EXPECT_EQ(mem.read16(terminate + 4), kBlock);
  EXPECT_EQ(s.pc().launcher_block_segment(), kBlock);

  // The command area as the launcher leaves it before the first program: count 0, text all zero bytes.
  EXPECT_EQ(mem.bytes_at({kBlock, 0x80}, 0xC1), std::vector<uint8_t>(0xC1, 0));
}

TEST(LauncherTest, FromThePromptTheReturnPointIsTheShellsAndCarriesNoSignature) {
  Session s(with_parent(pc::Parent::kShell));
  pc::Memory& mem = s.memory();
  const pc::FarPtr terminate = mem.read_far(support::test_image().overlay_saved_terminate);
  EXPECT_EQ(terminate, kShellReturn);
  EXPECT_NE(mem.read16(terminate + 2), extlib::LauncherSignature);
  EXPECT_EQ(s.pc().launcher_block_segment(), 0);
}

// At start-up the overlay manager moves DOS's terminate address to its own data, at the place that each
// program was linked with, and puts its handler, which ends with JMP FAR CS:[saved], into the PSP.
TEST(LauncherTest, TheOverlayManagerKeepsTheTerminateAddressWhereTheProgramWasLinked) {
  const struct {
    pc::FarPtr saved;
    std::vector<uint8_t> jump;
  } cases[] = {
      {{0x0B00, 0x0012}, {0x2E, 0xFF, 0x2E, 0x12, 0x00}},
      {{0x0B00, 0x0020}, {0x2E, 0xFF, 0x2E, 0x20, 0x00}},
      {{0x0B00, 0x0126}, {0x2E, 0xFF, 0x2E, 0x26, 0x01}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved.off);
    const programs::ProgramDefinition def{image("PROG", c.saved), {}};
    Session s(with_parent(pc::Parent::kLauncher), def);
    pc::Memory& mem = s.memory();
    EXPECT_EQ(mem.read_far(c.saved), kLauncherReturn);
    const pc::FarPtr handler{0x0B00, 0x0100};
    EXPECT_EQ(mem.read_far(kPspTerminate), handler);
    EXPECT_EQ(mem.bytes_at(handler, 5), c.jump);
  }
}

TEST(LauncherTest, WithoutAnOverlayManagerThePspKeepsTheAddressDosSet) {
  for (pc::Parent parent : {pc::Parent::kLauncher, pc::Parent::kShell}) {
    const programs::ProgramDefinition def{image("PLAIN", pc::kNullPtr), {}};
    Session s(with_parent(parent), def);
    EXPECT_EQ(s.memory().read_far(kPspTerminate),
              parent == pc::Parent::kLauncher ? kLauncherReturn : kShellReturn);
  }
}

TEST(LauncherTest, TheDefaultParentIsTheProgramsOwn) {
  pc::ModelledPc machine(pc::Profile{}, pc::ProgramImage{"STARTED", pc::Parent::kLauncher, {0x0B00, 0x0010}});
  EXPECT_EQ(machine.launcher_block_segment(), kBlock);
}

// After the run the launcher shows the command that it will run next, as `?` shows a text.
TEST(LauncherTest, AfterTheRunTheLauncherPrintsItsNextCommand) {
  const struct {
    const char* what;
    uint8_t length;
    std::string text;
    std::string shown;
  } cases[] = {
      {"length 0: no command", 0, "TARVOFS", ""},
      {"the count, not the zero byte, decides", 3, std::string("ABCDEF\0", 7), "next: ABC\n"},
      {"control and high bytes", 4, std::string("A\x01\x82\xDB", 4), "next: A\\x01\xC3\xA9\xE2\x96\x88\n"},
      {"a zero byte within the count", 3, std::string("A\0B", 3), "next: A\\x00B\n"},
      {"a count beyond the text area stops at its end", 0xFF, std::string(192, 'Z') + "!!!",
       "next: " + std::string(192, 'Z') + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s(with_parent(pc::Parent::kLauncher));
    s.memory().store({kBlock, 0x81}, c.text);
    s.memory().write8({kBlock, 0x80}, c.length);
    std::ostringstream out;
    s.pc().report_after_run(out);
    EXPECT_EQ(out.str(), c.shown);
  }
}

TEST(LauncherTest, FromThePromptNoNextCommandIsPrinted) {
  Session s(with_parent(pc::Parent::kShell));
  s.memory().store({kBlock, 0x81}, "TARVOFS");
  s.memory().write8({kBlock, 0x80}, 7);
  std::ostringstream out;
  s.pc().report_after_run(out);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
