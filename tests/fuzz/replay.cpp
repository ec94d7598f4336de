// Feeds each input of the files named on the command line to the fuzz target, as libFuzzer
// would, so that the corpus and every input that ever showed a fault run with any compiler. A
// file holds one input a line, in hexadecimal; lines that start with # say what follows. Prints
// how many inputs it ran. With --split FOLDER first, it writes each input into a file of its own
// there instead, as libFuzzer reads a corpus.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes a line spells, or nothing where it spells none.
bool decode(const std::string& line, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    if (line.empty() || line[0] == '#' || line.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < line.size(); i += 2) {
        const int high = digit(line[i]);
        const int low = digit(line[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    long count = 0;
    std::vector<std::uint8_t> bytes;
    const bool split = argc > 2 && std::string(argv[1]) == "--split";
    for (int i = split ? 3 : 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        if (!in) {
            static_cast<void>(std::fprintf(stderr, "cannot read %s\n", argv[i]));
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!decode(line, bytes))
                continue;
            ++count;
            if (split) {
                std::ofstream out(std::string(argv[2]) + "/" + std::to_string(count),
                                  std::ios::binary);
                out.write(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::streamsize>(bytes.size()));
                if (!out) {
                    static_cast<void>(std::fprintf(stderr, "cannot write into %s\n", argv[2]));
                    return 1;
                }
            } else {
                LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            }
        }
    }
    static_cast<void>(std::printf(split ? "wrote %ld inputs\n" : "replayed %ld inputs\n", count));
    return count > 0 ? 0 : 1;
}
