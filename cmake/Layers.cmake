# The rooms of src/, one layer a line, the bottom first. A file may include
# headers of its own room and of rooms in lower layers only; the rooms of one
# layer do not include each other. "programs" is the files directly in src/,
# the two programs' entries. The build links each room's library to the
# rooms below it, and the layer check (cmake/CheckLayers.cmake, run by the
# tests) holds every #include against this same list.
set(VELMORA_LAYERS
  "exactmath"
  "nn"
  "evolution"
  "parameters monitor"
  "platform"
  "media"
  "world"
  "files"
  "run"
  "shell"
  "ui headless"
  "programs")
