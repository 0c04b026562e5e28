#include <cstdio>
#include <ext/stdio_filebuf.h>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/HeadlessRunner.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    // The engine's warnings and the algorithms' notes are printed on standard
    // output; send them to standard error so that the CSV stays clean.
    std::fflush(stdout);
    const int csvDescriptor = dup(STDOUT_FILENO);
    if (csvDescriptor < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fprintf(stderr, "velmora-headless: cannot set up standard output\n");
        return 1;
    }
    __gnu_cxx::stdio_filebuf<char> csvBuffer(csvDescriptor, std::ios::out);
    std::ostream csv(&csvBuffer);

    modules::HeadlessRunner runner(std::cerr, isatty(STDERR_FILENO) == 1);
    return runner.main(arguments, csv);
}
