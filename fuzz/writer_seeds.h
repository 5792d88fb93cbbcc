// Seeds a target's corpus with files made by the project's own writers: called from
// LLVMFuzzerInitialize with the command line, it writes each seed into every folder named there
// (the corpus folders) under a fixed name, so a run starts from well-formed files of the format.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline void FuzzSeedCorpus(int argc, char** argv, const std::vector<std::vector<uint8_t>>& seeds) {
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (argv[i][0] == '-' || !std::filesystem::is_directory(argv[i], ec)) continue;
    for (size_t n = 0; n < seeds.size(); ++n) {
      std::ofstream f(std::filesystem::path(argv[i]) / ("writer-" + std::to_string(n)),
                      std::ios::binary);
      f.write(reinterpret_cast<const char*>(seeds[n].data()), std::streamsize(seeds[n].size()));
    }
  }
}
