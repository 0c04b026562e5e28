/*
 * Passes the command line, without the program's name, to the runner and returns its result as the
 * exit status.
 */
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "headless/HeadlessRunner.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    modules::HeadlessRunner runner(std::cerr, isatty(STDERR_FILENO) == 1, isatty(STDOUT_FILENO) == 1);
    return runner.main(arguments, std::cout);
}
