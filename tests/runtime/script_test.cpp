#include <gtest/gtest.h>

#include <sstream>

#include "pc/memory.hpp"
#include "runtime/runtime.hpp"
#include "runtime/script/interpreter.hpp"
#include "runtime/script/script.hpp"

namespace {

// A run time with two functions of its own in the symbol table: NARGS posts the argument count and the
// type codes as a text, UPPER1 upper-cases the first character of a text passed by reference.
class ScriptTest : public ::testing::Test {
 protected:
  ScriptTest() {
    runtime.symbols().add("NARGS", [this] {
      std::string s = std::to_string(runtime.arg_count(0)) + ":";
      for (uint16_t n = 1; n <= runtime.arg_count(0); ++n)
        s += std::to_string(runtime.arg_count(n)) + ",";
      memory.store({0x0C00, 0}, s + std::string(1, '\0'));
      runtime.post_text({0x0C00, 0});
    });
    runtime.symbols().add("UPPER1", [this] {
      const pc::FarPtr p = runtime.arg_text(1);
      if (!p.is_null() && runtime.arg_text_length(1) > 0) {
        memory.write8(p, static_cast<uint8_t>(std::toupper(memory.read8(p))));
      }
    });
  }

  // Runs the script; returns the exit status, with what it printed in out and err.
  int run(const std::string& text) {
    out.str("");
    err.str("");
    rt::Script script;
    try {
      script = rt::parse_script(text);
    } catch (const rt::ScriptSyntaxError& e) {
      err << "line " << e.line() << ": " << e.what() << '\n';
      return 1;
    }
    rt::Environment env;
    env.memory = &memory;
    env.launcher_segment = [] { return uint16_t{0x1234}; };
    rt::Interpreter interp(runtime, env, out);
    return interp.run(script, err);
  }

  pc::Memory memory;
  rt::Runtime runtime{memory};
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(ScriptTest, PrintsValuesAsDocumented) {
  EXPECT_EQ(run("? CHR(65) + \"B\", 2.9, -3, .T., NIL, {1, \"A\"}"), 0);
  EXPECT_EQ(out.str(), "AB 2.9 -3 .T. NIL {1, A}\n");
  EXPECT_EQ(run("? CHR(9) + CHR(0) + CHR(127) + CHR(196) + CHR(255)\n?\n? 1.50 + 1, 0x1F, .f., {}, {{1}}"),
            0);
  EXPECT_EQ(out.str(), "\\x09\\x00\\x7F\u2500\u00A0\n\n2.50 31 .F. {} {{1}}\n");
}

TEST_F(ScriptTest, CommentsAndAssignments) {
  const char* script =
      "* a comment line\n"
      "  * also a comment\n"
      "a := 'x' + \"y\"   // the rest is a comment\n"
      "b := a + 'z'      && so is this\n"
      "? a, b, never_set\n"
      "\n";
  EXPECT_EQ(run(script), 0);
  EXPECT_EQ(out.str(), "xy xyz NIL\n");
}

TEST_F(ScriptTest, EmptyPositionsPassNil) {
  EXPECT_EQ(run("? NARGS(), NARGS(1, , 'a'), NARGS(1, ), NARGS( , )"), 0);
  EXPECT_EQ(out.str(), "0: 3:2,0,1, 2:2,0, 2:0,0,\n");
}

TEST_F(ScriptTest, ByReferencePassesTheVariable) {
  EXPECT_EQ(run("s := 'abc'\nt := s\nUPPER1(@s)\n? s, t, NARGS(@s, @nothing)"), 0);
  EXPECT_EQ(out.str(), "Abc abc 2:33,0,\n");
}

TEST_F(ScriptTest, AFunctionThatChangesAByValueTextIsARunTimeError) {
  EXPECT_EQ(run("t := 'abc'\nUPPER1(t)"), 1);
  EXPECT_EQ(err.str(), "line 2: UPPER1 changed the text of argument 1, which was passed by value\n");
}

TEST_F(ScriptTest, NamesAreNotCaseSensitive) {
  EXPECT_EQ(run("Abc := 1\n? aBC, nargs(2), chr(66)"), 0);
  EXPECT_EQ(out.str(), "1 1:2, B\n");
}

TEST_F(ScriptTest, RunTimeFunctions) {
  EXPECT_EQ(run("? LEN(SPACE(3)), REPLICATE('ab', 3), SUBSTR('HELLO', 2, 3), SUBSTR('HELLO', -2), ASC('A'), "
                "ASC(''), LEN({1, 2}), LAUNCHER()"),
            0);
  EXPECT_EQ(out.str(), "3 ababab ELL LO 65 0 2 4660\n");
  EXPECT_EQ(run("POKE(0x40, 0x84, 49)\nPOKEW(0x40, 0x4A, 0x1234)\n? PEEK(0x40, 0x84), PEEKW(0x40, 0x4A), "
                "PEEK(64, 0x4B)"),
            0);
  EXPECT_EQ(out.str(), "49 4660 18\n");
}

TEST_F(ScriptTest, ErrorsNameTheirLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"? 1\n? NOSUCH(1)\n? 2", "line 2: undefined function NOSUCH\n"},
      {"? 1\n\n? (1 + \n", "line 3: syntax error: expected a value\n"},
      {"x := 'unterminated", "line 1: syntax error: unterminated text\n"},
      {"? 1 + 'a'", "line 1: argument error +\n"},
      {"? CHR('a')", "line 1: argument error CHR\n"},
      {"? REPLICATE('ab', 40000)", "line 1: string overflow\n"},
      {"? F(@)", "line 1: syntax error: expected a variable after '@'\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.script), 1) << c.script;
    EXPECT_EQ(err.str(), c.message) << c.script;
  }
}

TEST_F(ScriptTest, RunStopsAtTheFirstRunTimeError) {
  EXPECT_EQ(run("? 1\n? NOSUCH()\n? 2"), 1);
  EXPECT_EQ(out.str(), "1\n");
}

TEST_F(ScriptTest, LongestTextIsAccepted) {
  EXPECT_EQ(run("a := REPLICATE('x', 65535)\n? LEN(a), NARGS(a)"), 0);
  EXPECT_EQ(out.str(), "65535 1:1,\n");
  EXPECT_EQ(run("a := REPLICATE('x', 65535) + 'y'"), 1);
}

}  // namespace
