// Runs a fuzz target over its stored inputs without libFuzzer, so that the normal test build
// (g++, sanitizers) finds a target that no longer fits the code it drives. Each argument is a
// folder whose regular files are inputs (taken in name order) or a single input file; a run
// that finds no input at all fails, so a corpus that went missing does not pass unnoticed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);

namespace {

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> aInputs;
  if (std::filesystem::is_directory(path)) {
    for (const auto& entry : std::filesystem::directory_iterator(path))
      if (entry.is_regular_file()) aInputs.push_back(entry.path());
    std::sort(aInputs.begin(), aInputs.end());
  } else if (std::filesystem::is_regular_file(path)) {
    aInputs.push_back(path);
  }
  return aInputs;
}

}  // namespace

int main(int argc, char** argv) {
  size_t nReplayed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::vector<std::filesystem::path> aInputs = InputsOf(argv[i]);
    if (aInputs.empty()) std::fprintf(stderr, "%s: no input files there\n", argv[i]);
    for (const auto& input : aInputs) {
      std::ifstream in(input, std::ios::binary);
      const std::string sData((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "%s: cannot be read\n", input.c_str());
        return 1;
      }
      // A copy of exactly the input's size, so that the sanitizer sees any read past its end;
      // an empty input gets a valid pointer, as libFuzzer gives one.
      static uint8_t s_bNothing = 0;
      std::vector<uint8_t> aBytes(sData.begin(), sData.end());
      LLVMFuzzerTestOneInput(aBytes.empty() ? &s_bNothing : aBytes.data(), aBytes.size());
      ++nReplayed;
    }
  }
  std::printf("%zu inputs replayed\n", nReplayed);
  if (nReplayed == 0) {
    std::fprintf(stderr, "usage: %s CORPUS-FOLDER|INPUT-FILE... (inputs needed)\n", argv[0]);
    return 1;
  }
  return 0;
}
