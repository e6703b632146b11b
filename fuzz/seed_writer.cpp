// Writes the seed corpus of the call fuzzer: one input for each road through the functions that the
// fuzzer should start from. Run it when the input format changes:
//   build-fuzz/bin/fuzz_seed_writer fuzz/corpus/calls
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/call_input.hpp"

namespace {

using fuzz::InputWriter;

std::array<uint8_t, fuzz::kHeaderSize> header(uint8_t program) {
  std::array<uint8_t, fuzz::kHeaderSize> h{};
  h[fuzz::kProgram] = program;
  return h;
}

uint8_t frag(const char* f) {
  return InputWriter::fragment(f);
}

// TARVOFS: create, write, read back, seek, close, rename, attributes, erase, free handles.
InputWriter files() {
  InputWriter w(header(0));
  w.sample(0, 0, 0);
  w.call("FCREATE", 1, 0);
  w.text("NEW.DAT");
  w.call("FWRITE", 2);
  w.variable(0);
  w.text("hello, world");
  w.call("FSEEK", 3);
  w.variable(0);
  w.number(0);
  w.number(0);
  w.call("FREAD", 3);
  w.variable(0);
  w.assign(1);
  w.text("............");
  w.number(12);
  w.call("FSEEK", 3);
  w.variable(0);
  w.number(-3);
  w.number(2);
  w.call("FCLOSE", 1);
  w.variable(0);
  w.call("FOPEN", 2, 2);
  w.text("new.dat");
  w.number(0);
  w.call("FWRITE", 3);
  w.variable(2);
  w.text("denied");
  w.number(6);
  w.call("FERROR", 0);
  w.call("FRENAME", 2);
  w.text("DATA.DAT");
  w.text("SUB\\MOVED.DAT");
  w.call("FSETATTR", 3);
  w.text("SUB\\MOVED.DAT");
  w.number(1);
  w.number(1);
  w.call("FERASE", 1);
  w.text("SUB\\MOVED.DAT");
  w.call("HANDLES", 0);
  return w;
}

// TARVOADM: read-only on and off, and what DOS refuses while it is on.
InputWriter protection() {
  InputWriter w(header(1));
  w.sample(0, 0, 0);
  w.call("FPROTECT", 1);
  w.text("DATA.DAT");
  w.call("FOPEN", 1);
  w.text("DATA.DAT");
  w.call("FERROR", 0);
  w.call("FUNPROTECT", 1);
  w.text("RO.TXT");
  w.call("FOPEN", 2, 0);
  w.text("RO.TXT");
  w.number(2);
  w.call("FWRITE", 2);
  w.variable(0);
  w.long_text(40000, "x");
  w.call("FCLOSE", 1);
  w.variable(0);
  return w;
}

// TQINST: the search over a list, the count, and the directory functions.
InputWriter search() {
  InputWriter w(header(3));
  w.sample(0, 0, 0);
  w.call("FINDFIRST", 2);
  w.text("*.*;SUB\\*.*,D:*.DAT");
  w.number(0x10);
  for (int i = 0; i < 6; ++i)
    w.call("FINDNEXT", 0);
  w.call("FILECOUNT", 2);
  w.text("*.* SUB\\*.*");
  w.number(0x80 | 0x100);
  w.call("ISDIR", 1);
  w.text("  SUB");
  w.call("MKDIR", 1);
  w.text("NEWDIR");
  w.call("CHDIR", 1);
  w.text("\tNEWDIR");
  w.call("CURDIR", 0);
  w.call("CHDIR", 1);
  w.text("..");
  w.call("SETDRIVE", 1);
  w.text("d");
  w.call("CURDRIVE", 0);
  w.call("DISKSPACE", 1);
  w.text("C");
  w.call("DISKSPACE", 1);
  w.text("Q");
  w.call("CURDIR", 1);
  w.text("Q:");
  return w;
}

// TQINST with a mouse whose buttons go down and up again.
InputWriter mouse() {
  auto h = header(3);
  h[fuzz::kMouse] = 2 << 2;  // the driver, three samples
  h[fuzz::kMouseButtons] = 3;
  InputWriter w(h);
  w.sample(320, 96, 0);
  w.sample(328, 104, 1);
  w.sample(8, 8, 0);
  w.call("MOUSE", 1);
  w.logical(true);
  w.call("M_CSRON", 0);
  w.call("M_REGION", 4);
  w.number(0);
  w.number(0);
  w.number(24);
  w.number(79);
  w.call("_ISBUTTON", 1);
  w.number(1);
  w.call("M_WAIT", 1);
  w.number(1);
  w.call("M_CSROFF", 0);
  w.call("MOUSE", 0);
  return w;
}

// TARVOFS on a full machine: the system and device queries and the hand-over.
InputWriter system() {
  auto h = header(0);
  h[fuzz::kDosVersion] = 5;  // 6.22
  h[fuzz::kCpu] = 4;         // 80486
  h[fuzz::kEms] = 4;         // 128 pages
  h[fuzz::kMisc] = 2 << 4;   // two serial ports
  h[fuzz::kComTimeout] = 3;
  InputWriter w(h);
  w.sample(0, 0, 0);
  const char* plain[] = {"CPUTYPE", "DOSVERS", "DOSMEM", "FRE", "EXPMEM", "ISEMS", "ISPRINTER"};
  for (const char* name : plain)
    w.call(name, 0);
  w.call("PRNSTATUS", 1);
  w.number(2);
  w.call("COMOUT", 2);
  w.text(std::string("AT\0Z", 4));
  w.number(1);
  w.call("CHRFOUND", 2);
  w.text("ab");
  w.text("abc");
  w.call("SETPROG", 1);
  w.text("TARVOADM /X");
  return w;
}

// TARVOFS: names that lead out of the drive through links, "..", host paths and devices.
InputWriter hostile_files() {
  InputWriter w(header(0));
  w.sample(0, 0, 0);
  w.call("FOPEN", 1);
  w.text("LEAK.TXT");
  w.call("FOPEN", 1);
  w.text("OUT\\KEEP.TXT");
  w.call("FCREATE", 1);
  w.text("ABS\\KEEP.TXT");
  w.call("FERASE", 1);
  w.path({frag("<sentinel>"), frag("/"), frag("KEEP.TXT")});
  w.call("FOPEN", 1);
  w.path({frag("..\\"), frag("..\\"), frag("..\\"), frag("KEEP.TXT")});
  w.call("FRENAME", 2);
  w.text("DATA.DAT");
  w.text("..\\OUT\\X");
  w.call("FOPEN", 1);
  w.long_text(65535, "A");
  w.call("FCREATE", 1);
  w.text("NUL.TXT");
  w.call("FOPEN", 1);
  w.text("SUB\\CON");
  w.call("FSETATTR", 2);
  w.text("LEAK.TXT");
  w.number(1);
  w.call("FCREATE", 1);
  w.text("LONGFILENAME.TEXT");
  w.call("FCREATE", 1);
  w.text("\x01\xE5\xFF.\x82");
  return w;
}

// TQINST: the directory and search functions on the same names.
InputWriter hostile_dirs() {
  InputWriter w(header(3));
  w.sample(0, 0, 0);
  w.call("CHDIR", 1);
  w.text("OUT");
  w.call("MKDIR", 1);
  w.text("OUT\\X");
  w.call("ISDIR", 1);
  w.text("ABS");
  w.call("FINDFIRST", 1);
  w.text("OUT\\*.*");
  w.call("FILECOUNT", 2);
  w.text("ABS\\*.*;LEAK.TXT;INLINK\\*.*");
  w.number(0x80);
  w.call("CHDIR", 1);
  w.text("\\..\\..\\..");
  w.call("CURDIR", 0);
  w.call("ISDIR", 1);
  w.path({frag("<sentinel>")});
  w.call("MKDIR", 1);
  w.long_text(300, "D\\");
  return w;
}

// TARVOMA under DOS 2 on an XT: DOS's own codes, and no hand-over.
InputWriter dos2() {
  auto h = header(2);
  h[fuzz::kDosVersion] = 2;  // 2.11
  h[fuzz::kAdapter] = 2;     // CGA
  h[fuzz::kCpu] = 1;         // 8086
  h[fuzz::kMouse] = 1;       // null vector
  InputWriter w(h);
  w.sample(0, 0, 0);
  w.call("FOPEN", 1);
  w.text("MISSING.DAT");
  w.call("FERROR", 0);
  w.call("MOUSE", 1);
  w.logical(true);
  w.call("CPUTYPE", 0);
  w.call("SETPROG", 1);
  w.text("X");
  return w;
}

// TARVOFS: numbers at and beyond the limits, and texts at their longest.
InputWriter limits() {
  InputWriter w(header(0));
  w.sample(0, 0, 0);
  w.call("FOPEN", 2, 0);
  w.text("DATA.DAT");
  w.table_number(65535);  // mode 255
  w.call("FOPEN", 2, 0);
  w.text("DATA.DAT");
  w.table_number(258);  // mode 2
  w.call("FSEEK", 3);
  w.variable(0);
  w.table_number(2147483648.);
  w.number(0);
  w.call("FWRITE", 2);
  w.variable(0);
  w.long_text(65535, std::string("\0z", 2));
  w.call("FSEEK", 3);
  w.variable(0);
  w.table_number(fuzz::kNaN);
  w.number(2);
  w.call("FREAD", 3);
  w.variable(0);
  w.assign(1);
  w.long_text(65535, "");
  w.table_number(65535);
  w.call("FWRITE", 3);
  w.variable(0);
  w.variable(1);
  w.table_number(-1e300);
  w.call("FCLOSE", 1);
  w.table_number(1e300);
  w.call("SETPROG", 1);
  w.long_text(65535, "C");
  w.call("CHRFOUND", 2);
  w.array(2);
  w.date(2460000);
  w.logical(true);
  w.long_text(65535, "ab");
  return w;
}

// Boxes and shadows, for when the programs carry them.
InputWriter boxes() {
  InputWriter w(header(2));
  w.sample(0, 0, 0);
  w.call("SHADOWTYPE", 3);
  w.number(3);
  w.number(0x70);
  w.text("\xB1\xB1 ");
  w.call("BOX", 9);
  w.number(2);
  w.number(5);
  w.number(20);
  w.number(75);
  w.text("\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA ");
  w.number(0x1F);
  w.number(1);
  w.number(8);
  w.text("\xDB\xDB");
  w.call("BOX", 4);
  w.number(-5);
  w.number(70);
  w.table_number(32767);
  w.number(300);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  struct Seed {
    const char* name;
    InputWriter input;
  };
  const Seed seeds[] = {
      {"files", files()},   {"protection", protection()},
      {"search", search()}, {"mouse", mouse()},
      {"system", system()}, {"hostile-files", hostile_files()},
      {"dos2", dos2()},     {"hostile-dirs", hostile_dirs()},
      {"limits", limits()}, {"boxes", boxes()},
  };
  for (const Seed& s : seeds) {
    if (!s.input.ok()) {
      std::fprintf(stderr, "seed %s names something the tables lack\n", s.name);
      return 1;
    }
    const std::string path = folder + "/" + s.name;
    std::ofstream out(path, std::ios::binary);
    const std::vector<uint8_t>& bytes = s.input.bytes();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
