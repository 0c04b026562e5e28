/*
 * Passes lines to one replaceable function, never null because setNoteWriter puts the default in
 * its place.
 */
#include "nn/NoteLines.h"

#include <cstdio>

namespace modules {

namespace {

void writeToStandardOutput(const char* line)
{
    std::puts(line);
}

NoteWriter noteWriter = writeToStandardOutput;

} // namespace

void writeNoteLine(const char* line)
{
    noteWriter(line);
}

void setNoteWriter(NoteWriter writer)
{
    noteWriter = writer ? writer : writeToStandardOutput;
}

} // namespace modules
