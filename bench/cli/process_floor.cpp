// The smallest program linked as tessaline-cli is, against the C and C++
// runtime alone: it makes one string from its argument count and ends. What
// it costs, starting a process of ours costs before doing anything.
#include <string>

int main(int argc, char *[]) {
    const std::string count = std::to_string(argc);
    return count.empty() ? 1 : 0;
}
