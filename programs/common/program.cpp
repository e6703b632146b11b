#include "programs/common/program.hpp"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "pc/memory_map.hpp"
#include "pc/modelled_pc.hpp"
#include "programs/common/options.hpp"
#include "runtime/runtime.hpp"
#include "runtime/script/interpreter.hpp"
#include "runtime/script/script.hpp"

namespace programs {

extlib::LinkInfo link_info(const ProgramDefinition& program) {
  extlib::LinkInfo link;
  link.data_area = {pc::memory_map::kLibraryDataSegment, 0};
  link.data_size = pc::memory_map::kLibraryDataSize;
  link.overlay_saved_terminate = program.image.overlay_saved_terminate;
  return link;
}

namespace {

bool read_script(const std::string& path, std::string& text) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int run_program(const ProgramDefinition& program, int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  CommandLine cl;
  try {
    cl = parse_command_line(argc, argv, program.image.name, program.image.default_parent);
  } catch (const UsageError& e) {
    std::cerr << program.image.name << ": " << e.what() << '\n';
    return 2;
  }
  if (cl.help_shown) return 0;

  std::string text;
  if (!read_script(cl.script, text)) {
    std::cerr << program.image.name << ": cannot read script " << cl.script << '\n';
    return 2;
  }
  rt::Script script;
  try {
    script = rt::parse_script(text);
  } catch (const rt::ScriptSyntaxError& e) {
    std::cerr << "line " << e.line() << ": " << e.what() << '\n';
    return 1;
  }

  pc::ModelledPc machine(cl.profile, program.image);
  rt::Runtime runtime(machine.machine().memory());
  extlib::Library lib(machine.machine(), runtime, link_info(program));
  for (const CallableEntry& entry : program.symbols) {
    void (*fn)(extlib::Library&) = entry.fn;
    runtime.symbols().add(entry.name, [fn, &lib] { fn(lib); });
  }
  rt::Environment env;
  env.memory = &machine.machine().memory();
  env.launcher_segment = [&machine] { return machine.launcher_block_segment(); };
  rt::Interpreter interpreter(runtime, env, std::cout);
  const int status = interpreter.run(script, std::cerr);
  machine.report_after_run(std::cout);
  std::cout.flush();
  return status;
}

}  // namespace programs
