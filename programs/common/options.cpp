#include "programs/common/options.hpp"

#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>
#include <vector>

namespace programs {

namespace {

struct Raw {
  std::string machine = "vga";
  std::string cpu, dos, adapter, display_code, mode, equipment_video, mouse_vector, current_drive, parent;
  std::string keys, screen, trace;
  std::optional<long long> rows, page, memory, free_block, ems, mouse_buttons, serial_ports;
  bool mouse = false, no_mouse = false;
  std::string mouse_states;
  std::vector<std::string> printers, coms, com_timeouts, drives, geometries, labels;
};

[[noreturn]] void bad(const std::string& option, const std::string& what) {
  throw UsageError(option + ": " + what);
}

long long in_range(const std::string& option, long long v, long long lo, long long hi) {
  if (v < lo || v > hi) bad(option, "must be " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

long long parse_number(const std::string& option, const std::string& text, int base) {
  long long v = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) first += 2;
  if (base == 16 && !text.empty() && (text.back() == 'h' || text.back() == 'H')) --last;
  auto [end, ec] = std::from_chars(first, last, v, base);
  if (ec != std::errc() || end != last || first == last) bad(option, "not a number: " + text);
  return v;
}

// "N=VALUE" with N a number from lo to hi.
std::pair<int, std::string> indexed(const std::string& option, const std::string& item, int lo, int hi) {
  const size_t eq = item.find('=');
  if (eq == std::string::npos) bad(option, "expected N=VALUE, got " + item);
  const int n = static_cast<int>(in_range(option, parse_number(option, item.substr(0, eq), 10), lo, hi));
  return {n, item.substr(eq + 1)};
}

// "L=VALUE" with L a drive letter.
std::pair<char, std::string> lettered(const std::string& option, const std::string& item) {
  const size_t eq = item.find('=');
  if (eq != 1 || !std::isalpha(static_cast<unsigned char>(item[0])))
    bad(option, "expected L=VALUE, got " + item);
  return {static_cast<char>(std::toupper(static_cast<unsigned char>(item[0]))), item.substr(2)};
}

uint16_t word_value(const std::string& option, const std::string& text) {
  return static_cast<uint16_t>(in_range(option, parse_number(option, text, 10), 0, 0xFFFF));
}

void apply(const Raw& r, pc::Profile& p) {
  if (!pc::apply_preset(p, r.machine))
    bad("--machine", "unknown machine " + r.machine + " (xt, at, vga, full)");
  if (!r.cpu.empty()) {
    static const std::map<std::string, pc::CpuClass> classes = {{"8086", pc::CpuClass::k8086},
                                                                {"80186", pc::CpuClass::k80186},
                                                                {"80286", pc::CpuClass::k80286},
                                                                {"80386", pc::CpuClass::k80386},
                                                                {"80486", pc::CpuClass::k80486}};
    auto it = classes.find(r.cpu);
    if (it == classes.end()) bad("--cpu", "unknown processor " + r.cpu);
    p.cpu = it->second;
  }
  if (!r.dos.empty()) {
    const size_t dot = r.dos.find('.');
    if (dot == std::string::npos || dot + 3 != r.dos.size()) bad("--dos", "expected X.YY, got " + r.dos);
    const long long major = parse_number("--dos", r.dos.substr(0, dot), 10);
    const long long minor = parse_number("--dos", r.dos.substr(dot + 1), 10);
    const long long v = major * 100 + minor;
    if (v < 200 || v > 622) bad("--dos", "must be 2.00 to 6.22");
    p.dos_major = static_cast<uint8_t>(major);
    p.dos_minor = static_cast<uint8_t>(minor);
  }
  if (!r.adapter.empty()) {
    static const std::map<std::string, pc::Adapter> adapters = {
        {"mda", pc::Adapter::kMda},  {"cga", pc::Adapter::kCga},   {"ega", pc::Adapter::kEga},
        {"vga", pc::Adapter::kVga},  {"mcga", pc::Adapter::kMcga}, {"pga", pc::Adapter::kPga},
        {"none", pc::Adapter::kNone}};
    auto it = adapters.find(r.adapter);
    if (it == adapters.end()) bad("--adapter", "unknown adapter " + r.adapter);
    p.adapter = it->second;
  }
  if (!r.display_code.empty()) {
    p.display_code = static_cast<uint8_t>(
        in_range("--display-code", parse_number("--display-code", r.display_code, 16), 0, 255));
  }
  if (!r.mode.empty())
    p.video_mode = static_cast<uint8_t>(in_range("--mode", parse_number("--mode", r.mode, 16), 0, 255));
  if (r.rows) p.rows = static_cast<uint16_t>(in_range("--rows", *r.rows, 1, 255));
  if (r.page) p.page = static_cast<uint8_t>(in_range("--page", *r.page, 0, 7));
  if (!r.equipment_video.empty()) {
    if (r.equipment_video != "colour" && r.equipment_video != "mono")
      bad("--equipment-video", "colour or mono");
    p.equipment_mono = r.equipment_video == "mono";
  }
  if (r.memory) p.memory_kb = static_cast<uint16_t>(in_range("--memory", *r.memory, 1, 640));
  if (r.free_block) {
    const long long limit = static_cast<long long>(p.memory_kb) * 1024;
    p.free_block = static_cast<uint32_t>(in_range("--free-block", *r.free_block, 0, limit));
  }
  if (r.ems) p.ems_pages = static_cast<uint16_t>(in_range("--ems", *r.ems, 0, 65535));
  if (r.mouse && r.no_mouse) bad("--mouse", "cannot be given with --no-mouse");
  if (r.mouse) p.mouse = pc::MouseVector::kDriver;
  if (r.no_mouse) p.mouse = pc::MouseVector::kNull;
  if (!r.mouse_vector.empty()) {
    if (r.mouse_vector != "iret") bad("--mouse-vector", "only iret");
    p.mouse = pc::MouseVector::kIret;
  }
  if (r.mouse_buttons)
    p.mouse_buttons = static_cast<uint16_t>(in_range("--mouse-buttons", *r.mouse_buttons, 0, 65535));
  if (!r.mouse_states.empty()) {
    p.mouse_states.clear();
    size_t start = 0;
    while (start <= r.mouse_states.size()) {
      size_t end = r.mouse_states.find(';', start);
      if (end == std::string::npos) end = r.mouse_states.size();
      const std::string item = r.mouse_states.substr(start, end - start);
      const size_t c1 = item.find(',');
      const size_t c2 = c1 == std::string::npos ? c1 : item.find(',', c1 + 1);
      if (c2 == std::string::npos) bad("--mouse-states", "expected X,Y,BUTTONS, got " + item);
      p.mouse_states.push_back({word_value("--mouse-states", item.substr(0, c1)),
                                word_value("--mouse-states", item.substr(c1 + 1, c2 - c1 - 1)),
                                word_value("--mouse-states", item.substr(c2 + 1))});
      if (end == r.mouse_states.size()) break;
      start = end + 1;
    }
  }
  for (const std::string& item : r.printers) {
    auto [n, v] = indexed("--printer", item, 1, 3);
    p.printer_status[static_cast<size_t>(n - 1)] =
        static_cast<uint8_t>(in_range("--printer", parse_number("--printer", v, 16), 0, 255));
  }
  if (r.serial_ports)
    p.serial_ports = static_cast<uint8_t>(in_range("--serial-ports", *r.serial_ports, 0, 7));
  for (const std::string& item : r.coms) {
    auto [n, v] = indexed("--com", item, 1, 4);
    if (v.empty()) bad("--com", "a file is needed");
    p.com_files[static_cast<size_t>(n - 1)] = v;
  }
  for (const std::string& item : r.com_timeouts) {
    auto [n, v] = indexed("--com-timeout", item, 1, 4);
    p.com_timeout[static_cast<size_t>(n - 1)] =
        static_cast<uint32_t>(in_range("--com-timeout", parse_number("--com-timeout", v, 10), 1, 0xFFFFFFFF));
  }
  for (const std::string& item : r.drives) {
    auto [letter, dir] = lettered("--drive", item);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) bad("--drive", "not a folder: " + dir);
    p.drives[letter].host_dir = dir;
  }
  if (p.drives.empty()) p.drives['C'].host_dir = ".";
  for (const std::string& item : r.geometries) {
    auto [letter, v] = lettered("--drive-geometry", item);
    if (!p.drives.count(letter)) bad("--drive-geometry", std::string("no drive ") + letter);
    pc::DriveGeometry g;
    uint16_t* fields[] = {&g.sectors_per_cluster, &g.bytes_per_sector, &g.free_clusters, &g.total_clusters};
    size_t start = 0;
    for (size_t k = 0; k < 4; ++k) {
      const size_t end = k < 3 ? v.find(',', start) : v.size();
      if (end == std::string::npos) bad("--drive-geometry", "expected L=SPC,BPS,FREE,TOTAL");
      *fields[k] = word_value("--drive-geometry", v.substr(start, end - start));
      start = end + 1;
    }
    // A FAT volume has 1 to 255 sectors to a cluster; FFFFh there is function 36h's answer for a drive that
    // does not exist, so it could not be told from one.
    if (g.sectors_per_cluster == 0 || g.sectors_per_cluster > 255)
      bad("--drive-geometry", "SPC must be 1 to 255");
    if (g.bytes_per_sector == 0) bad("--drive-geometry", "BPS must be 1 to 65535");
    p.drives[letter].geometry = g;
  }
  for (const std::string& item : r.labels) {
    auto [letter, v] = lettered("--drive-label", item);
    if (!p.drives.count(letter)) bad("--drive-label", std::string("no drive ") + letter);
    if (v.size() > 11) bad("--drive-label", "at most 11 characters");
    p.drives[letter].label = v;
  }
  if (!r.current_drive.empty()) {
    if (r.current_drive.size() != 1 || !std::isalpha(static_cast<unsigned char>(r.current_drive[0]))) {
      bad("--current-drive", "expected a drive letter");
    }
    p.current_drive = static_cast<char>(std::toupper(static_cast<unsigned char>(r.current_drive[0])));
  }
  if (!p.drives.count(p.current_drive)) bad("--current-drive", std::string("no drive ") + p.current_drive);
  if (!r.parent.empty()) {
    if (r.parent != "launcher" && r.parent != "shell") bad("--parent", "launcher or shell");
    p.parent = r.parent == "launcher" ? pc::Parent::kLauncher : pc::Parent::kShell;
  }
  if (!r.keys.empty() && !pc::parse_keys(r.keys, p.keys)) bad("--keys", "bad escape in " + r.keys);
  if (!r.screen.empty()) {
    if (r.screen == "text")
      p.screen = pc::ScreenReport::kText;
    else if (r.screen == "ansi")
      p.screen = pc::ScreenReport::kAnsi;
    else if (r.screen == "dump")
      p.screen = pc::ScreenReport::kDump;
    else
      bad("--screen", "text, ansi or dump");
  }
  p.trace_file = r.trace;
}

}  // namespace

CommandLine parse_command_line(int argc, char** argv, const std::string& program_name,
                               pc::Parent default_parent) {
  CLI::App app{program_name + ": runs a call script on a modelled PC", program_name};
  Raw r;
  CommandLine out;
  app.add_option("SCRIPT", out.script, "call script; - or none reads standard input");
  app.add_option("--machine", r.machine, "preset: xt, at, vga, full (default vga)");
  app.add_option("--cpu", r.cpu, "8086, 80186, 80286, 80386, 80486");
  app.add_option("--dos", r.dos, "DOS version X.YY, 2.00 to 6.22");
  app.add_option("--adapter", r.adapter, "mda, cga, ega, vga, mcga, pga, none");
  app.add_option("--display-code", r.display_code, "INT 10h function 1Ah's active display (hex)");
  app.add_option("--mode", r.mode, "BIOS video mode at start (hex)");
  app.add_option("--rows", r.rows, "text rows");
  app.add_option("--page", r.page, "active display page");
  app.add_option("--equipment-video", r.equipment_video, "colour or mono: the equipment word's video bits");
  app.add_option("--memory", r.memory, "conventional memory in KiB (INT 12h)");
  app.add_option("--free-block", r.free_block, "largest free DOS memory block in bytes");
  app.add_option("--ems", r.ems, "expanded-memory pages of 16 KiB; 0 for no driver");
  app.add_flag("--mouse", r.mouse, "mouse driver present");
  app.add_flag("--no-mouse", r.no_mouse, "no mouse driver (null INT 33h vector)");
  app.add_option("--mouse-vector", r.mouse_vector, "iret: no driver, the vector points at an IRET");
  app.add_option("--mouse-buttons", r.mouse_buttons, "buttons reported by the driver's reset");
  app.add_option("--mouse-states", r.mouse_states, "X,Y,BUTTONS;... one for each button query");
  app.add_option("--printer", r.printers, "N=HEX: status byte of LPTn")->allow_extra_args(false);
  app.add_option("--serial-ports", r.serial_ports, "serial ports in the equipment word (0 to 7)");
  app.add_option("--com", r.coms, "N=FILE: where the bytes sent to COMn go")->allow_extra_args(false);
  app.add_option("--com-timeout", r.com_timeouts, "N=K: COMn times out on the K-th byte")
      ->allow_extra_args(false);
  app.add_option("--drive", r.drives, "L=DIR: drive letter L is the host folder DIR")
      ->allow_extra_args(false);
  app.add_option("--drive-geometry", r.geometries, "L=SPC,BPS,FREE,TOTAL for INT 21h function 36h")
      ->allow_extra_args(false);
  app.add_option("--drive-label", r.labels, "L=NAME: volume label of drive L")->allow_extra_args(false);
  app.add_option("--current-drive", r.current_drive, "current drive at start (default C)");
  app.add_option("--parent", r.parent, "launcher or shell");
  app.add_option("--keys", r.keys, "keystrokes waiting: \\xNN a byte, \\sNN an extended key");
  app.add_flag("--screen{text}", r.screen, "after the run print the screen: text, ansi or dump");
  app.add_option("--trace", r.trace, "write one line per interrupt call and port access to FILE");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    app.exit(e);
    out.help_shown = true;
    return out;
  } catch (const CLI::ParseError& e) {
    throw UsageError(e.what());
  }
  out.profile.parent = default_parent;
  apply(r, out.profile);
  if (!out.profile.parent) out.profile.parent = default_parent;
  return out;
}

}  // namespace programs
