#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "extlib/host/extension_interface.hpp"
#include "pc/memory.hpp"
#include "runtime/runtime.hpp"

namespace {

using rt::Argument;
using rt::Value;

class ExtensionInterfaceTest : public ::testing::Test {
 protected:
  // Calls body inside a frame with the given arguments, as the run time calls a library function.
  Value call(std::vector<Argument> args, const std::function<void()>& body) {
    return runtime.call("TEST", body, args);
  }

  pc::Memory memory;
  rt::Runtime runtime{memory};
};

TEST_F(ExtensionInterfaceTest, ArgIntTruncatesAndKeepsTheLowSixteenBits) {
  struct Case {
    double in;
    int16_t out;
  };
  const Case cases[] = {{2.9, 2},        {-2.9, -2}, {65535, -1}, {70000, 4464}, {32768, -32768},
                        {-32769, 32767}, {1e12, -1}, {-1e12, 0},  {0.5, 0}};
  for (const Case& c : cases) {
    int16_t got = 0;
    call({Argument::by_value(Value::of_number(c.in))}, [&] { got = runtime.arg_int(1); });
    EXPECT_EQ(got, c.out) << c.in;
  }
}

TEST_F(ExtensionInterfaceTest, ArgLongSaturatesBeyondThirtyTwoBitsAndReadsDates) {
  int32_t big = 0, small = 0, nan = 0, day = 0, text = 0;
  call({Argument::by_value(Value::of_number(1e300)), Argument::by_value(Value::of_number(-1e300)),
        Argument::by_value(Value::of_number(std::numeric_limits<double>::quiet_NaN())),
        Argument::by_value(Value::of_date(2461000)), Argument::by_value(Value::of_text("12"))},
       [&] {
         big = runtime.arg_long(1);
         small = runtime.arg_long(2);
         nan = runtime.arg_long(3);
         day = runtime.arg_long(4);
         text = runtime.arg_long(5);
       });
  EXPECT_EQ(big, INT32_MAX);
  EXPECT_EQ(small, INT32_MIN);
  EXPECT_EQ(nan, 0);
  EXPECT_EQ(day, 2461000);
  EXPECT_EQ(text, 0);
}

TEST_F(ExtensionInterfaceTest, TypeCodesAndCount) {
  Value variable = Value::of_text("abc");
  Value nil_variable;
  std::vector<uint16_t> codes;
  call({Argument::by_value(Value::of_text("x")), Argument::by_value(Value::of_number(1)),
        Argument::by_value(Value::of_logical(true)), Argument::by_value(Value::of_date(1)),
        Argument::by_value(Value::of_array({})), Argument::by_value(Value::nil()), Argument::by_ref(variable),
        Argument::by_ref(nil_variable)},
       [&] {
         for (uint16_t n = 0; n <= 9; ++n)
           codes.push_back(runtime.arg_count(n));
       });
  EXPECT_EQ(codes, (std::vector<uint16_t>{8, 1, 2, 4, 8, 512, 0, 33, 0, 0}));
}

TEST_F(ExtensionInterfaceTest, WrongTypesReadAsNullAndZero) {
  pc::FarPtr p{1, 1};
  uint16_t length = 1;
  int16_t i = 1;
  call({Argument::by_value(Value::of_number(5))}, [&] {
    p = runtime.arg_text(1);
    length = runtime.arg_text_length(1);
  });
  EXPECT_TRUE(p.is_null());
  EXPECT_EQ(length, 0);
  call({Argument::by_value(Value::of_text("7"))}, [&] { i = runtime.arg_int(1); });
  EXPECT_EQ(i, 0);
  call({}, [&] {
    p = runtime.arg_text(3);
    i = runtime.arg_int(3);
  });
  EXPECT_TRUE(p.is_null());
  EXPECT_EQ(i, 0);
}

TEST_F(ExtensionInterfaceTest, ArgLogicalHasNoTypeTest) {
  const std::pair<Value, uint16_t> cases[] = {
      {Value::of_logical(true), 1}, {Value::of_logical(false), 0}, {Value::nil(), 0},
      {Value::of_number(3), 1},     {Value::of_number(0), 0},      {Value::of_text(""), 0},
      {Value::of_text("x"), 1}};
  for (const auto& [v, expected] : cases) {
    uint16_t got = 9;
    call({Argument::by_value(v)}, [&] { got = runtime.arg_logical(1); });
    EXPECT_EQ(got, expected) << rt::format_value(v);
  }
}

TEST_F(ExtensionInterfaceTest, TextsLieInGuardedBlocksWithTheirTerminator) {
  call({Argument::by_value(Value::of_text("HELLO"))}, [&] {
    const pc::FarPtr p = runtime.arg_text(1);
    EXPECT_EQ(p.off, rt::Heap::kGuardSize);
    EXPECT_EQ(memory.cstring(p), "HELLO");
    EXPECT_EQ(runtime.arg_text_length(1), 5);
    EXPECT_EQ(memory.read8(p - 1), rt::Heap::kGuardByte);
    EXPECT_EQ(memory.read8(p + 6), rt::Heap::kGuardByte);
  });
  EXPECT_EQ(runtime.heap().live_blocks(), 0u);
}

TEST_F(ExtensionInterfaceTest, ByReferenceWritesReachTheVariable) {
  Value v = Value::of_text("abcdef");
  call({Argument::by_ref(v)}, [&] { memory.write8(runtime.arg_text(1) + 2, 'Z'); });
  EXPECT_EQ(v.text, "abZdef");
}

TEST_F(ExtensionInterfaceTest, WritesOutsideATextAreCaught) {
  struct Case {
    const char* what;
    int16_t offset;  // relative to the text's first byte
  };
  const Case cases[] = {{"before the text", -1}, {"over the terminator", 3}, {"behind the terminator", 4}};
  for (const Case& c : cases) {
    Value v = Value::of_text("abc");
    EXPECT_THROW(call({Argument::by_ref(v)},
                      [&] { memory.write8(runtime.arg_text(1) + static_cast<uint16_t>(c.offset), 'X'); }),
                 rt::RuntimeError)
        << c.what;
    EXPECT_EQ(runtime.heap().live_blocks(), 0u) << "the frame's blocks are released also after a violation";
  }
}

TEST_F(ExtensionInterfaceTest, ChangingAByValueTextIsCaught) {
  EXPECT_THROW(
      call({Argument::by_value(Value::of_text("abc"))}, [&] { memory.write8(runtime.arg_text(1), 'X'); }),
      rt::RuntimeError);
}

TEST_F(ExtensionInterfaceTest, PostsAndTheirKinds) {
  memory.store({0x2000, 0}, std::string("AB\0CD", 6));
  EXPECT_TRUE(call({}, [] {}).is_nil());
  EXPECT_EQ(call({}, [&] { runtime.post_text({0x2000, 0}); }).text, "AB");
  EXPECT_EQ(call({}, [&] { runtime.post_text(pc::kNullPtr); }).text, "");
  EXPECT_EQ(call({}, [&] { runtime.post_text_n({0x2000, 0}, 5); }).text, std::string("AB\0CD", 5));
  EXPECT_EQ(rt::format_value(call({}, [&] { runtime.post_int(-25536); })), "-25536");
  EXPECT_EQ(rt::format_value(call({}, [&] { runtime.post_long(80386); })), "80386");
  EXPECT_EQ(rt::format_value(call({}, [&] { runtime.post_double(330 * 0.01); })), "3.30");
  EXPECT_EQ(rt::format_value(call({}, [&] { runtime.post_logical(0x100); })), ".T.");
  EXPECT_EQ(rt::format_value(call({}, [&] { runtime.post_logical(0); })), ".F.");
}

TEST_F(ExtensionInterfaceTest, HostAllocExhaustionIsError5304) {
  std::vector<pc::FarPtr> blocks;
  try {
    call({}, [&] {
      for (;;)
        blocks.push_back(runtime.host_alloc(0xFFFF));
    });
    FAIL() << "the heap never ran out";
  } catch (const rt::FatalError& e) {
    EXPECT_EQ(e.code(), 5304);
    EXPECT_STREQ(e.what(), "error 5304");
  }
  EXPECT_GT(blocks.size(), 4u);
  for (pc::FarPtr b : blocks)
    runtime.host_free(b);
  EXPECT_EQ(runtime.heap().live_blocks(), 0u);
}

TEST_F(ExtensionInterfaceTest, ProgramExitLeavesTheCall) {
  EXPECT_THROW(call({}, [&] { runtime.program_exit(); }), rt::ProgramExit);
}

}  // namespace
