#include <gtest/gtest.h>

#include <string>

#include "tests/extlib/files/files_session.hpp"

namespace {

using files_test::FilesByVersion;
using files_test::FilesSession;
using support::logical;
using support::nil;
using support::num;
using support::ref;
using support::text;

std::string pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i)
    s[i] = static_cast<char>('A' + (i * 7) % 26);
  return s;
}

// A write of zero bytes would make DOS cut the file at the current position; the library calls no DOS
// function for it, clears the code and gives 0, also on a handle that is not open.
TEST(ZeroByteWriteTest, CallsNoDosFunctionAndLeavesTheFileAlone) {
  struct Case {
    const char* what;
    bool valid_handle;
    std::vector<rt::Argument> rest;  // behind the handle
  };
  const Case cases[] = {
      {"empty text, no count", true, {text("")}},
      {"count 0", true, {text("abc"), num(0)}},
      {"count 0 on a handle not open", false, {text("abc"), num(0)}},
      {"count NIL", true, {text("abc"), nil()}},
      {"count not numeric", true, {text("abc"), text("3")}},
      {"text not a text, with a count", true, {num(12), num(5)}},
      {"text missing", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FilesSession s;
    s.c_dir().write("F.DAT", "abcdef");
    const double h = s.open("F.DAT");
    ASSERT_EQ(h, 5);
    ASSERT_EQ(s.number(extlib::FSEEK, {num(h), num(2)}, "FSEEK"), 2);
    s.lib().dos_error.last_code = 7;
    s.trace();
    std::vector<rt::Argument> args{num(c.valid_handle ? h : 12)};
    args.insert(args.end(), c.rest.begin(), c.rest.end());
    EXPECT_EQ(s.number(extlib::FWRITE, args, "FWRITE"), 0);
    EXPECT_TRUE(s.machine().trace().events().empty());
    EXPECT_EQ(s.ferror(), 0);
    EXPECT_EQ(s.c_dir().read("F.DAT"), "abcdef");
  }
}

// The count defaults to the text's length; an explicit count larger than the text is cut to it, so no
// byte beyond the text leaves for the file.
TEST(WriteCountTest, DefaultsToTheLengthAndNeverPassesIt) {
  struct Case {
    std::vector<rt::Argument> rest;
    double result;
    const char* file;
  };
  const Case cases[] = {
      {{text("hello")}, 5, "hello"},
      {{text("hello"), num(3)}, 3, "hel"},
      {{text("hello"), num(9)}, 5, "hello"},
      {{text("hello"), num(-1)}, 5, "hello"},     // 65535
      {{text("hello"), num(65541)}, 5, "hello"},  // low 16 bits: 5
      {{text("hello"), num(65538)}, 2, "he"},     // low 16 bits: 2
      {{text(std::string("a\0b", 3))}, 3, "a\0b"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i++);
    FilesSession s;
    const double h = s.create("OUT.DAT");
    std::vector<rt::Argument> args{num(h)};
    args.insert(args.end(), c.rest.begin(), c.rest.end());
    EXPECT_EQ(s.number(extlib::FWRITE, args, "FWRITE"), c.result);
    EXPECT_EQ(s.ferror(), 0);
    EXPECT_EQ(s.c_dir().read("OUT.DAT"), std::string(c.file, static_cast<size_t>(c.result)));
  }
}

TEST_P(FilesByVersion, AReadOfZeroBytesStillAsksDos) {
  s.c_dir().write("F.DAT", "abc");
  const double h = s.open("F.DAT");
  rt::Value buffer = rt::Value::of_text("xyz");
  s.trace();
  EXPECT_EQ(s.number(extlib::FREAD, {num(h), ref(buffer), num(0)}, "FREAD"), 0);
  EXPECT_EQ(s.machine().trace().count(0x21, 0x3F), 1u);
  EXPECT_EQ(s.ferror(), 0);
  EXPECT_EQ(s.number(extlib::FREAD, {num(12), ref(buffer), num(0)}, "FREAD"), 0);
  EXPECT_EQ(s.ferror(), 6);
  EXPECT_EQ(buffer.text, "xyz");
}

TEST_P(FilesByVersion, ReadAndWriteFailuresGiveZeroAndDosCode) {
  s.c_dir().write("F.DAT", "abc");
  const double reading = s.open("F.DAT", 0);
  EXPECT_EQ(s.number(extlib::FWRITE, {num(reading), text("Z")}, "FWRITE"), 0);
  EXPECT_EQ(s.ferror(), 5);
  const double writing = s.open("F.DAT", 1);
  rt::Value buffer = rt::Value::of_text("...");
  EXPECT_EQ(s.number(extlib::FREAD, {num(writing), ref(buffer), num(3)}, "FREAD"), 0);
  EXPECT_EQ(s.ferror(), 5);
  EXPECT_EQ(s.number(extlib::FWRITE, {num(15), text("Z")}, "FWRITE"), 0);
  EXPECT_EQ(s.ferror(), 6);
  EXPECT_EQ(s.c_dir().read("F.DAT"), "abc");
  EXPECT_EQ(buffer.text, "...");
}

// The 16-bit count that DOS gives is widened with its sign: 40000 reaches the compiled code as -25536.
// The request itself goes to DOS in full.
TEST_P(FilesByVersion, CountsFrom32768AreSignedButMadeInFull) {
  const std::string data = pattern(40000);
  const double out = s.create("BIG.DAT");
  EXPECT_EQ(s.number(extlib::FWRITE, {num(out), text(data)}, "FWRITE"), -25536);
  EXPECT_EQ(s.number(extlib::FWRITE, {num(out), text(data), num(-25536)}, "FWRITE"), -25536);
  EXPECT_EQ(s.ferror(), 0);
  EXPECT_TRUE(s.logical(extlib::FCLOSE, {num(out)}, "FCLOSE"));
  EXPECT_EQ(s.c_dir().read("BIG.DAT"), data + data);
}

TEST(LargeCountTest, ReadOf40000BytesGivesMinus25536) {
  FilesSession s;
  const std::string data = pattern(65535);
  s.c_dir().write("BIG.DAT", data);
  const double h = s.open("BIG.DAT");
  rt::Value buffer = rt::Value::of_text(std::string(40000, ' '));
  EXPECT_EQ(s.number(extlib::FREAD, {num(h), ref(buffer), num(40000)}, "FREAD"), -25536);
  EXPECT_EQ(buffer.text, data.substr(0, 40000));
  rt::Value whole = rt::Value::of_text(std::string(65535, ' '));
  EXPECT_EQ(s.number(extlib::FSEEK, {num(h), num(0)}, "FSEEK"), 0);
  EXPECT_EQ(s.number(extlib::FREAD, {num(h), ref(whole), num(-1)}, "FREAD"), -1) << "65535 bytes";
  EXPECT_EQ(whole.text, data);
}

// At the end of the file fewer bytes come than asked: no failure, and the text's other characters stay.
TEST_P(FilesByVersion, AShortReadAtTheEndIsNoFailure) {
  s.c_dir().write("F.DAT", "0123456789");
  const double h = s.open("F.DAT");
  ASSERT_EQ(s.number(extlib::FSEEK, {num(h), num(7)}, "FSEEK"), 7);
  rt::Value buffer = rt::Value::of_text("abcdef");
  EXPECT_EQ(s.number(extlib::FREAD, {num(h), ref(buffer), num(6)}, "FREAD"), 3);
  EXPECT_EQ(s.ferror(), 0);
  EXPECT_EQ(buffer.text, "789def");
  EXPECT_EQ(s.number(extlib::FREAD, {num(h), ref(buffer), num(6)}, "FREAD"), 0);
  EXPECT_EQ(s.ferror(), 0);
}

// The bytes never go beyond the caller's own text: a count larger than the text reads only as many bytes
// as it holds (the run time's guard bytes would show any more), and the file position says so.
TEST(ReadIntoTextTest, ACountLargerThanTheTextIsCutToItsLength) {
  FilesSession s;
  s.c_dir().write("F.DAT", "0123456789");
  const double h = s.open("F.DAT");
  rt::Value buffer = rt::Value::of_text("abcd");
  EXPECT_EQ(s.number(extlib::FREAD, {num(h), ref(buffer), num(10)}, "FREAD"), 4);
  EXPECT_EQ(buffer.text, "0123");
  EXPECT_EQ(s.number(extlib::FSEEK, {num(h), num(0), num(1)}, "FSEEK"), 4);
  rt::Value empty = rt::Value::of_text("");
  EXPECT_EQ(s.number(extlib::FREAD, {num(h), ref(empty), num(10)}, "FREAD"), 0);
  EXPECT_EQ(empty.text, "");
  EXPECT_EQ(s.number(extlib::FSEEK, {num(h), num(0), num(1)}, "FSEEK"), 4);
}

// A text passed by value, and a second argument that is not text at all, leave nothing to read into
// that is the caller's own: DOS is asked for no byte, the file position stays, and the count is 0. A text
// passed by value may share its bytes with other variables; the run time would fail the call had it
// changed.
TEST(ReadIntoTextTest, WithoutATextOfItsOwnTheCallerGetsNoByte) {
  rt::Value number = rt::Value::of_number(4);
  const std::vector<rt::Argument> seconds[] = {
      {text("abcdef")}, {num(5)}, {nil()}, {logical(true)}, {ref(number)},
  };
  int i = 0;
  for (const std::vector<rt::Argument>& second : seconds) {
    SCOPED_TRACE(i++);
    FilesSession s;
    s.c_dir().write("F.DAT", "0123456789");
    const double h = s.open("F.DAT");
    s.lib().dos_error.last_code = 7;
    s.trace();
    std::vector<rt::Argument> args{num(h)};
    args.insert(args.end(), second.begin(), second.end());
    args.push_back(num(4));
    EXPECT_EQ(s.number(extlib::FREAD, args, "FREAD"), 0);
    ASSERT_EQ(s.machine().trace().count(0x21, 0x3F), 1u);
    EXPECT_EQ(s.machine().trace().events()[0].before.cx, 0);
    EXPECT_EQ(s.ferror(), 0);
    EXPECT_EQ(s.number(extlib::FSEEK, {num(h), num(0), num(1)}, "FSEEK"), 0);
    args[0] = num(12);
    EXPECT_EQ(s.number(extlib::FREAD, args, "FREAD"), 0);
    EXPECT_EQ(s.ferror(), 6) << "a handle that is not open is still DOS's to report";
  }
  EXPECT_EQ(number.number, 4);
}

// A count that is missing or not a number reads as 0.
TEST(ReadIntoTextTest, AMissingCountReadsNothing) {
  FilesSession s;
  s.c_dir().write("F.DAT", "0123456789");
  const double h = s.open("F.DAT");
  rt::Value buffer = rt::Value::of_text("abcd");
  EXPECT_EQ(s.number(extlib::FREAD, {num(h), ref(buffer)}, "FREAD"), 0);
  EXPECT_EQ(s.number(extlib::FREAD, {num(h), ref(buffer), text("4")}, "FREAD"), 0);
  EXPECT_EQ(buffer.text, "abcd");
}

TEST(ReadWriteTest, WhatIsWrittenReadsBack) {
  FilesSession s;
  const std::string data = pattern(1000) + std::string("\0\xFF\x1A", 3);
  const double h = s.create("F.DAT");
  EXPECT_EQ(s.number(extlib::FWRITE, {num(h), text(data)}, "FWRITE"), 1003);
  EXPECT_EQ(s.number(extlib::FSEEK, {num(h), num(0)}, "FSEEK"), 0);
  rt::Value buffer = rt::Value::of_text(std::string(1003, ' '));
  EXPECT_EQ(s.number(extlib::FREAD, {num(h), ref(buffer), num(1003)}, "FREAD"), 1003);
  EXPECT_EQ(buffer.text, data);
  EXPECT_TRUE(s.logical(extlib::FCLOSE, {num(h)}, "FCLOSE"));
  EXPECT_EQ(s.c_dir().read("F.DAT"), data);
}

}  // namespace
