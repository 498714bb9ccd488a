# Copies the seed files for one fuzz target: cmake -DSEED_DIR=dir -DSEED_ROOTS="root|pattern,..." -P.
# Files are flattened into one folder under their path with "/" turned into "_", so same-named files
# from different folders (two Level1 templates) both survive.
file(REMOVE_RECURSE ${SEED_DIR})
file(MAKE_DIRECTORY ${SEED_DIR})
string(REPLACE "," ";" roots "${SEED_ROOTS}")
foreach(entry ${roots})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 root)
  list(GET parts 1 pattern)
  if(NOT IS_DIRECTORY ${root})
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE ${root} ${root}/${pattern})
  foreach(rel ${found})
    string(REPLACE "/" "_" flat "${rel}")
    file(COPY_FILE ${root}/${rel} ${SEED_DIR}/${flat} ONLY_IF_DIFFERENT)
  endforeach()
endforeach()
