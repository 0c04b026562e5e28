#pragma once

namespace modules {

// The algorithms' "Error: " and "Note: " lines go to standard output, one
// line each, unless a program that keeps standard output for its own data
// sends them elsewhere.
using NoteWriter = void (*)(const char* line);

void writeNoteLine(const char* line);
// Null restores standard output.
void setNoteWriter(NoteWriter writer);

} // namespace modules
