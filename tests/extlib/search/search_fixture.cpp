#include "tests/extlib/search/search_fixture.hpp"

#include <gtest/gtest.h>

#include "extlib/search/search.hpp"

namespace search_test {

pc::Regs dos(support::Session& s, pc::Regs r) {
  s.machine().intr(kDos, r);
  return r;
}

pc::FarPtr place_text(support::Session& s, const std::string& text) {
  const pc::FarPtr block = s.runtime().host_alloc(static_cast<uint16_t>(text.size() + 1));
  s.memory().store(block, text);
  s.memory().write8(block + static_cast<uint16_t>(text.size()), 0);
  return block;
}

void set_attributes(support::Session& s, const std::string& path, uint16_t attributes) {
  const pc::FarPtr name = place_text(s, path);
  pc::Regs r;
  r.ax = 0x4301;
  r.cx = attributes;
  r.ds = name.seg;
  r.dx = name.off;
  const pc::Regs answer = dos(s, r);
  ASSERT_FALSE(answer.cf) << path << ": DOS code " << answer.ax;
  s.runtime().host_free(name);
}

pc::FarPtr current_dta(support::Session& s) {
  pc::Regs r;
  r.set_ah(0x2F);
  r = dos(s, r);
  return {r.es, r.bx};
}

void set_dta(support::Session& s, pc::FarPtr area) {
  pc::Regs r;
  r.set_ah(0x1A);
  r.ds = area.seg;
  r.dx = area.off;
  dos(s, r);
}

void make_kinds_folder(support::Session& s) {
  s.c_dir().mkdir("D");
  s.c_dir().mkdir("D/SUBDIR");
  for (const char* name : {"HID.TXT", "NOARC.TXT", "PLAIN.TXT", "RO.TXT", "SYS.TXT"})
    s.c_dir().write(std::string("D/") + name, "x");
  set_attributes(s, "D\\HID.TXT", 0x22);
  set_attributes(s, "D\\NOARC.TXT", 0x00);
  set_attributes(s, "D\\RO.TXT", 0x21);
  set_attributes(s, "D\\SYS.TXT", 0x24);
}

std::vector<std::string> rest_of_enumeration(support::Session& s) {
  std::vector<std::string> names;
  for (int guard = 0; guard < 100000; ++guard) {
    const rt::Value v = s.call(extlib::FINDNEXT);
    EXPECT_TRUE(v.is_text());
    if (v.text.empty()) return names;
    names.push_back(v.text);
  }
  ADD_FAILURE() << "the enumeration does not end";
  return names;
}

std::vector<std::string> enumerate(support::Session& s, std::vector<rt::Argument> args) {
  const rt::Value first = s.call(extlib::FINDFIRST, std::move(args));
  EXPECT_TRUE(first.is_text());
  if (first.text.empty()) return {};
  std::vector<std::string> names{first.text};
  for (std::string& n : rest_of_enumeration(s))
    names.push_back(std::move(n));
  return names;
}

double file_count(support::Session& s, std::vector<rt::Argument> args) {
  const rt::Value v = s.call(extlib::FILECOUNT, std::move(args));
  EXPECT_TRUE(v.is_number());
  return v.number;
}

void ScriptedDos::install(pc::Machine& m) {
  m.set_vector(kDos, m.add_rom_service([this, &m](pc::Regs& r) { answer(m, r); }));
}

void ScriptedDos::answer(pc::Machine& m, pc::Regs& r) {
  pc::Memory& mem = m.memory();
  switch (r.ah()) {
    case 0x1A:
      dta = {r.ds, r.dx};
      return;
    case 0x2F:
      r.es = dta.seg;
      r.bx = dta.off;
      return;
    case 0x30:
      r.ax = 0x0005;
      return;
    case 0x59:
      r.ax = last_failure;
      r.bx = 0;
      r.cx = 0;
      return;
    case 0x4E:
      specifications.push_back(mem.cstring({r.ds, r.dx}));
      search_attributes.push_back(r.cx);
      break;
    case 0x4F:
      break;
    default:
      ADD_FAILURE() << "unexpected DOS function " << std::hex << int{r.ah()};
      return;
  }
  const Answer a = next < answers.size() ? answers[next++] : fail(0x12);
  if (a.failure != 0) {
    r.cf = true;
    r.ax = a.failure;
    last_failure = a.failure;
    return;
  }
  r.cf = false;
  mem.write8(dta + 0x15, a.attribute);
  for (uint16_t i = 0; i < 13; ++i)
    mem.write8(dta + static_cast<uint16_t>(0x1E + i),
               i < a.name.size() ? static_cast<uint8_t>(a.name[i]) : 0);
}

}  // namespace search_test
