// Faults found by fuzzing the call interface and by reading the code it runs through, each pinned here
// before its fix: the input, or a plain reduction of it, and the sound behaviour.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "programs/tarvofs/tarvofs.hpp"
#include "runtime/runtime.hpp"
#include "runtime/script/interpreter.hpp"
#include "runtime/script/script.hpp"
#include "tests/support/session.hpp"

namespace {

using support::num;
using support::ref;
using support::Session;
using support::text;

// --- the run time ---

// One variable passed by reference in two positions is one variable: both positions see the same text,
// and what the function writes through either stays in the variable. With a copy for each position, the
// copy written back last (the untouched one) overwrote the bytes that FREAD had read.
TEST(RunTimeFinding, AVariablePassedByReferenceTwiceKeepsWhatWasWrittenThroughEither) {
  Session s(pc::Profile{}, programs::tarvofs());
  s.c_dir().write("DATA.DAT", "0123456789");
  ASSERT_EQ(rt::format_value(s.call("FOPEN", {text("DATA.DAT"), num(0)})), "5");
  rt::Value buffer = rt::Value::of_text("......");
  EXPECT_EQ(rt::format_value(s.call("FREAD", {num(5), ref(buffer), num(4), ref(buffer)})), "4");
  EXPECT_EQ(buffer.text, "0123..");

  pc::FarPtr first, second;
  rt::Value v = rt::Value::of_text("abc");
  std::vector<rt::Argument> args{rt::Argument::by_ref(v), rt::Argument::by_value(rt::Value::of_text("x")),
                                 rt::Argument::by_ref(v)};
  s.runtime().call(
      "TEST",
      [&] {
        first = s.runtime().arg_text(1);
        second = s.runtime().arg_text(3);
        s.memory().write8(second, 'Z');
      },
      args);
  EXPECT_EQ(first, second);
  EXPECT_EQ(v.text, "Zbc");
  EXPECT_EQ(s.runtime().heap().live_blocks(), 0u);
}

// --- call scripts ---

// Runs a script as a program does: a syntax error gives status 1 and "line N: ..." like a run-time error.
struct ScriptRun {
  int status = 0;
  std::string out, err;
};

ScriptRun run_script(const std::string& text) {
  ScriptRun r;
  pc::Memory memory;
  rt::Runtime runtime(memory);
  std::ostringstream out, err;
  try {
    const rt::Script script = rt::parse_script(text);
    rt::Environment env;
    env.memory = &memory;
    rt::Interpreter interpreter(runtime, env, out);
    r.status = interpreter.run(script, err);
  } catch (const rt::ScriptSyntaxError& e) {
    err << "line " << e.line() << ": " << e.what() << '\n';
    r.status = 1;
  }
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::string times(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i)
    out += s;
  return out;
}

// A number literal beyond the largest double made the reader throw an exception that nothing caught, and
// the program aborted; it is a syntax error of its line.
TEST(ScriptFinding, ANumberBeyondTheLargestDoubleIsASyntaxError) {
  const ScriptRun r = run_script("? 1\n? 1" + std::string(400, '0') + "\n? 2");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "line 2: syntax error: number out of range\n");
  EXPECT_EQ(r.out, "");
}

// Each level of nesting took the reader, the evaluator and the tree's destruction one call deeper, so a
// line of a hundred thousand parentheses, minus signs, braces or calls overflowed the stack. Nesting has
// a limit far beyond any script's, and a longer line is a syntax error; a long sum is no nesting at all.
TEST(ScriptFinding, DeepNestingIsASyntaxErrorAndALongSumIsNoNesting) {
  struct Case {
    const char* what;
    std::string line;
  };
  const size_t deep = 100000;
  const Case cases[] = {
      {"parentheses", "? " + std::string(deep, '(') + "1" + std::string(deep, ')')},
      {"minus signs", "? " + std::string(deep, '-') + "1"},
      {"braces", "? " + std::string(deep, '{') + std::string(deep, '}')},
      {"calls", "? " + times("LEN(", deep) + "\"x\"" + std::string(deep, ')')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScriptRun r = run_script(c.line);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "line 1: syntax error: expression nested too deeply\n");
  }
  EXPECT_EQ(run_script("? " + std::string(200, '(') + "-1" + std::string(200, ')')).out, "-1\n");
  EXPECT_EQ(run_script("? 1" + times("+1", deep - 1)).out, "100000\n");
  EXPECT_EQ(run_script("? LEN(\"\"" + times("+\"ab\"", 30000) + ")").out, "60000\n");
}

// A number printed with many decimals was cut to the 399 characters of a fixed buffer.
TEST(ScriptFinding, NumbersPrintWithAllTheirDigits) {
  const std::string shown = rt::format_value(rt::Value::of_number(1e308, 100));
  EXPECT_EQ(shown.size(), 309u + 1u + 100u);
  EXPECT_EQ(shown.substr(0, 22), "1000000000000000010979");
  EXPECT_EQ(shown.substr(309), "." + std::string(100, '0'));
  EXPECT_EQ(run_script("? 0." + std::string(450, '0') + "1").out, "0." + std::string(450, '0') + "0\n");
}

}  // namespace
